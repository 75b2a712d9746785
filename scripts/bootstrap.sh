#!/usr/bin/env bash
# Sets up a machine for building and testing plavo: Debian packages, JUCE 8
# (from Debian trixie's source package, patched and cached outside the repo)
# and the front end's npm packages. Safe to run again: a set-up machine
# passes through in seconds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${PLAVO_CACHE:-$HOME/.cache/plavo}"
JUCE_VERSION="8.0.6+ds"
JUCE_DIR="$CACHE/juce-8.0.6"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache patch xz-utils
  libwebkit2gtk-4.1-dev libgtk-3-dev libasound2-dev libjack-jackd2-dev
  libjpeg-dev libpng-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
  libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev
  libxrandr-dev libxrender-dev libglu1-mesa-dev mesa-common-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  chromium zip unzip dpkg-dev debian-archive-keyring webkit2gtk-driver
  clang-format python3-gi gir1.2-gtk-3.0
  clang libclang-rt-dev llvm
  chordii
  fluidsynth fluid-soundfont-gm timgm6mb-soundfont
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# JUCE 8 from Debian trixie's source package, through an apt configuration of
# our own so the machine's apt stays on its own release.
ORIG_TARBALL="$CACHE/src/juce_${JUCE_VERSION}.orig.tar.xz"
if [ ! -f "$ORIG_TARBALL" ] || ! compgen -G "$CACHE/src/juce_${JUCE_VERSION}-2.debian.tar.*" >/dev/null; then
  APTDIR="$CACHE/apt"
  mkdir -p "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$APTDIR/etc/sources.list.d" "$APTDIR/etc/preferences.d" "$CACHE/src"
  cat > "$APTDIR/etc/sources.list.d/trixie-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  : > "$APTDIR/etc/sources.list"
  APT_OPTS=(
    -o Dir::Etc::SourceList="$APTDIR/etc/sources.list"
    -o Dir::Etc::SourceParts="$APTDIR/etc/sources.list.d"
    -o Dir::Etc::Preferences="$APTDIR/etc/preferences"
    -o Dir::Etc::PreferencesParts="$APTDIR/etc/preferences.d"
    -o Dir::State::Lists="$APTDIR/lists"
    -o Dir::Cache="$APTDIR/cache"
    -o Dir::State::Status=/var/lib/dpkg/status
    -o APT::Get::AllowUnauthenticated=false
  )
  apt-get "${APT_OPTS[@]}" update
  ( cd "$CACHE/src" && apt-get "${APT_OPTS[@]}" source --download-only "juce=8.0.6+ds-2" )
fi

# The framework tree: the package's source with Debian's patches and then our
# own fixes (patches/juce/*.patch, in name order). It is laid anew from
# the downloaded source whenever our fixes change, so that a revised fix never
# meets a tree that still holds its older version.
wanted_fixes="$(for fix in "$ROOT"/patches/juce/*.patch; do
  [ -e "$fix" ] || continue
  basename "$fix"; cat "$fix"
done | sha256sum | cut -d' ' -f1)"
if [ "$(cat "$JUCE_DIR/.plavo-fixes" 2>/dev/null)" != "$wanted_fixes" ]; then
  rm -rf "$JUCE_DIR"
  mkdir -p "$JUCE_DIR"
  tar -xf "$ORIG_TARBALL" -C "$JUCE_DIR" --strip-components=1
  deb_tmp="$(mktemp -d)"
  tar -xf "$CACHE"/src/juce_${JUCE_VERSION}-2.debian.tar.* -C "$deb_tmp"
  while IFS= read -r patch; do
    patch="${patch%%#*}"; patch="$(echo "$patch" | xargs)"
    [ -n "$patch" ] || continue
    patch -d "$JUCE_DIR" -p1 --forward --batch --quiet < "$deb_tmp/debian/patches/$patch"
  done < "$deb_tmp/debian/patches/series"
  rm -rf "$deb_tmp"
  for fix in "$ROOT"/patches/juce/*.patch; do
    [ -e "$fix" ] || continue
    patch -d "$JUCE_DIR" -p1 --forward --batch --quiet < "$fix"
  done
  echo "$wanted_fixes" > "$JUCE_DIR/.plavo-fixes"
fi
echo "bootstrap: JUCE at $JUCE_DIR"

# Front end packages.
if [ -f "$ROOT/frontend/package-lock.json" ]; then
  stamp="$ROOT/frontend/node_modules/.plavo-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$stamp" "$ROOT/frontend/package-lock.json"; then
    ( cd "$ROOT/frontend" && npm ci --no-audit --no-fund )
    cp "$ROOT/frontend/package-lock.json" "$stamp"
  fi
fi
echo "bootstrap: done"
