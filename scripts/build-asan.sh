#!/usr/bin/env bash
# Configures (first time) and builds the AddressSanitizer +
# UndefinedBehaviorSanitizer build with clang in build-asan/: the framework
# once as a static library, the native unit tests, the headless editor test
# and the fuzz targets. Arguments name targets (default: all of them).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAVO_ASAN_BUILD_DIR:-$ROOT/build-asan}"
JOBS="${PLAVO_JOBS:-2}"
# Line tables make ccache hash the build folder by default; they name source
# files relative to it anyway, so let a build in another checkout reuse the
# cached objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # -O1 with line tables: readable reports at a fraction of a debug build's size.
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DPLAVO_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
fi

if [ "$#" -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$JOBS" --target plavo_sanitize_all
fi
