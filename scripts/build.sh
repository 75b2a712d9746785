#!/usr/bin/env bash
# Configures (first time) and builds plavo in Release into build/: the plug-in
# (plavo.vst3 and the stand-alone app), the native tests and the benchmark.
# Extra arguments are passed to the build, e.g. a list of targets:
#   bash scripts/build.sh plavo_VST3 plavo_Standalone
# Run scripts/bootstrap.sh first (run.sh and test.sh do).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
JOBS="${PLAVO_JOBS:-2}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi

if [ "$#" -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$JOBS"
fi
