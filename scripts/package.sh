#!/usr/bin/env bash
# Builds the plug-in and the stand-alone app (incrementally, in build/) and
# packs them with CPack into $PLAVO_PACKAGE_DIR (default build/package):
#   plavo_<version>_<architecture>.deb        installs into /usr (the bundle in
#                                             /usr/lib/vst3, the app in /usr/bin)
#   plavo-<version>-linux-<processor>.tar.gz  the same tree without the /usr
# The package's dependencies come from dpkg-shlibdeps (dpkg-dev) and from the
# list of libraries opened at run time in cmake/Packaging.cmake.
# Run scripts/bootstrap.sh first.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
OUT="${PLAVO_PACKAGE_DIR:-$BUILD_DIR/package}"

bash "$ROOT/scripts/build.sh" plavo_VST3 plavo_Standalone plavo_listen_tool
mkdir -p "$OUT"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$OUT"
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"/*.deb "$OUT"/*.tar.gz
