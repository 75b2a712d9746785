#!/usr/bin/env bash
# Builds the plug-in and the stand-alone app and installs them with
# `cmake --install` into a prefix (default /usr/local, where VST3 hosts look
# too):
#   PREFIX/lib/vst3/plavo.vst3                           the VST3 bundle
#   PREFIX/bin/plavo                                     the stand-alone app
#   PREFIX/share/applications/plavo.desktop              its desktop entry
#   PREFIX/share/icons/hicolor/scalable/apps/plavo.svg   its icon
# Usage: bash scripts/install.sh [PREFIX]
# Run scripts/bootstrap.sh first; writing to /usr/local needs root.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
PREFIX="${1:-/usr/local}"

bash "$ROOT/scripts/build.sh" plavo_VST3 plavo_Standalone plavo_listen_tool
cmake --install "$BUILD_DIR" --prefix "$PREFIX" --component plavo --strip
echo "install: plavo installed under $PREFIX"
