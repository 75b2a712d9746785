#!/usr/bin/env bash
# Tests the Debian package the way a musician's machine receives it:
#  1. builds what is missing (incrementally, in build/) and packs the .deb and
#     the .tar.gz with scripts/package.sh into a temporary folder;
#  2. checks the .deb's file list and control fields, and its dependencies
#     against the libraries that the module and the app link;
#  3. unpacks it with dpkg -x into a temporary root and loads the unpacked
#     bundle through the VST3 host tests (plavo_host_tests), then again with
#     its editor open under a virtual X display (plavo_package_tests), and
#     starts the unpacked app.
# Step 3 runs with every library name that has no version number hidden from
# dlopen by a preload library (tests/support/HideLibraries.c): those names
# (libwebkit2gtk-4.1.so among them) are links that only the -dev packages
# install, so the web view must find WebKitGTK under its versioned name, as on
# a machine with only the run-time packages. This needs no privileges and
# leaves the system's folders alone.
# Screenshots go to $PLAVO_E2E_ARTEFACTS (default /tmp/plavo-package).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
# ldconfig lives in sbin, which a user's PATH may lack.
PATH="$PATH:/usr/sbin:/sbin"

bash scripts/build.sh plavo_VST3 plavo_Standalone plavo_listen_tool plavo_host_tests plavo_package_tests plavo_hide_libraries

WORK="$(mktemp -d /tmp/plavo-package-test.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() { echo "test-package: FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "test-package: ok: $*"; }

#---------------------------------------------------------------------------------------------------
echo "--- packing"
PLAVO_PACKAGE_DIR="$WORK/out" bash scripts/package.sh > "$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; exit 1; }

VERSION="$(sed -n 's/^project(plavo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
ARCH="$(dpkg --print-architecture)"
DEB="$WORK/out/plavo_${VERSION}_${ARCH}.deb"
TARBALL="$WORK/out/plavo-${VERSION}-linux-$(uname -m).tar.gz"
[ -n "$VERSION" ] || { echo "test-package: no version in CMakeLists.txt"; exit 1; }
[ -f "$DEB" ] || { ls -l "$WORK/out"; echo "test-package: no $DEB"; exit 1; }
echo "test-package: $(basename "$DEB"): $(stat -c %s "$DEB") bytes; $(basename "$TARBALL"): $(stat -c %s "$TARBALL" 2>/dev/null || echo missing) bytes"

#---------------------------------------------------------------------------------------------------
echo "--- file list"
MODULE_FILE="usr/lib/vst3/plavo.vst3/Contents/$(uname -m)-linux/plavo.so"
expected_files() {
  local prefix="$1"
  {
    echo "${prefix}bin/plavo"
    echo "${prefix}bin/plavo-listen"
    echo "${prefix}lib/vst3/plavo.vst3/Contents/$(uname -m)-linux/plavo.so"
    echo "${prefix}lib/vst3/plavo.vst3/Contents/Resources/moduleinfo.json"
    echo "${prefix}share/applications/plavo.desktop"
    echo "${prefix}share/icons/hicolor/scalable/apps/plavo.svg"
  } | sort
}
dpkg-deb --contents "$DEB" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort > "$WORK/deb-files"
if diff -u <(expected_files usr/) "$WORK/deb-files"; then pass "the .deb holds exactly the expected files"; else fail "the .deb's files differ (above)"; fi

mode="$(dpkg-deb --contents "$DEB" | awk '$6 == "./usr/bin/plavo" { print $1 }')"
case "$mode" in -rwxr-xr-x) pass "usr/bin/plavo is executable" ;; *) fail "usr/bin/plavo has mode '$mode'" ;; esac

top="plavo-${VERSION}-linux-$(uname -m)/"
tar -tzf "$TARBALL" | grep -v '/$' | sort > "$WORK/tar-files" || true
if diff -u <(expected_files "$top") "$WORK/tar-files"; then pass "the .tar.gz holds the same tree under $top"; else fail "the .tar.gz's files differ (above)"; fi

#---------------------------------------------------------------------------------------------------
echo "--- control fields"
field() { dpkg-deb --field "$DEB" "$1"; }
check_field() {
  local name="$1" want="$2" got
  got="$(field "$name")"
  if [ "$got" = "$want" ]; then pass "$name: $got"; else fail "$name is '$got', expected '$want'"; fi
}
check_field Package plavo
check_field Version "$VERSION"
check_field Architecture "$ARCH"
check_field Section sound
[ -n "$(field Maintainer)" ] && pass "Maintainer: $(field Maintainer)" || fail "no Maintainer"
field Description | head -n1 | grep -qi "chord finder" && pass "Description: $(field Description | head -n1)" || fail "Description: $(field Description | head -n1)"

DEPENDS="$(field Depends)"
echo "test-package: Depends: $DEPENDS"
depends_on() { tr ',' '\n' <<< "$DEPENDS" | sed 's/^ *//; s/ .*//' | grep -qx "$1"; }

# Opened at run time, invisible to dpkg-shlibdeps: declared by hand.
for package in libwebkit2gtk-4.1-0 libx11-6 libxext6 libxcursor1 libxinerama1 libxrender1 libxrandr2; do
  depends_on "$package" && pass "depends on $package (opened at run time)" || fail "no dependency on $package"
done

# Every library that the module and the app link must come from a package in Depends.
dpkg -x "$DEB" "$WORK/root"
for binary in "$WORK/root/usr/bin/plavo" "$WORK/root/usr/bin/plavo-listen" "$WORK/root/$MODULE_FILE"; do
  for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # ldd shows "name => path" for each library, and the dynamic loader by its path alone.
    path="$( { ldd "$binary" 2>/dev/null || true; } | awk -v s="$soname" '
      !found && $1 == s && $2 == "=>" { print $3; found = 1 }
      !found && substr($1, length($1) - length(s)) == "/" s { print $1; found = 1 }')"
    owner="$( { dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null || true; } | head -n1 | cut -d: -f1)"
    if [ -z "$owner" ]; then
      fail "$(basename "$binary") links $soname, which no installed package holds"
    elif depends_on "$owner"; then
      pass "$(basename "$binary") links $soname from $owner, a dependency"
    else
      fail "$(basename "$binary") links $soname from $owner, which Depends lacks"
    fi
  done
done

#---------------------------------------------------------------------------------------------------
echo "--- desktop entry"
desktop="$WORK/root/usr/share/applications/plavo.desktop"
for line in "Type=Application" "Name=plavo" "Exec=plavo" "Icon=plavo"; do
  grep -qx "$line" "$desktop" && pass "desktop entry: $line" || fail "desktop entry lacks $line"
done
grep -q "^Categories=.*Audio;" "$desktop" && pass "desktop entry: $(grep ^Categories= "$desktop")" || fail "desktop entry has no Audio category"

#---------------------------------------------------------------------------------------------------
echo "--- the unpacked plug-in, WebKitGTK only under its versioned name"
BUNDLE="$WORK/root/usr/lib/vst3/plavo.vst3"
HIDDEN_LOG="$WORK/hidden-libraries.log"
export PLAVO_VST3="$BUNDLE"
export PLAVO_E2E_ARTEFACTS="${PLAVO_E2E_ARTEFACTS:-/tmp/plavo-package}"
export XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
export NO_AT_BRIDGE=1
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$PLAVO_E2E_ARTEFACTS"

# Only on machines that have the versioned WebKitGTK, as its run-time package installs it.
[[ "$(ldconfig -p)" == *"libwebkit2gtk-4.1.so.0 "* ]] || fail "this machine has no libwebkit2gtk-4.1.so.0"

# The preload library hides the names from this test's programs alone, not from the X server.
HIDE=(env LD_PRELOAD="$BUILD_DIR/libplavo_hide_libraries.so" PLAVO_HIDDEN_LIBRARIES='*.so'
      PLAVO_HIDDEN_LIBRARIES_LOG="$HIDDEN_LOG")
in_display() { xvfb-run -a -s "-screen 0 1280x800x24" "$@"; }

if in_display "${HIDE[@]}" timeout --kill-after=10 300 "$BUILD_DIR/plavo_host_tests"; then
  pass "VST3 host tests on the unpacked bundle"
else
  fail "VST3 host tests on the unpacked bundle"
fi

if in_display "${HIDE[@]}" timeout --kill-after=10 300 "$BUILD_DIR/plavo_package_tests"; then
  pass "the unpacked bundle's editor shows the page"
else
  fail "the unpacked bundle's editor (screenshots in $PLAVO_E2E_ARTEFACTS)"
fi

# The hiding took effect: the framework asked for the plain name first and was refused.
if grep -qx "libwebkit2gtk-4.1.so" "$HIDDEN_LOG" 2>/dev/null; then
  pass "libwebkit2gtk-4.1.so was hidden; WebKitGTK was found as libwebkit2gtk-4.1.so.0"
else
  fail "libwebkit2gtk-4.1.so was never asked for, so the hiding proved nothing"
fi

# The unpacked app starts and keeps running (timeout ends it after a few seconds).
status=0
in_display "${HIDE[@]}" timeout --kill-after=5 6 "$WORK/root/usr/bin/plavo" > "$WORK/app.log" 2>&1 || status=$?
if [ "$status" = 124 ]; then pass "the unpacked app ran until stopped"; else cat "$WORK/app.log"; fail "the unpacked app ended with status $status"; fi

echo "test-package: $failures failed"
[ "$failures" -eq 0 ]
