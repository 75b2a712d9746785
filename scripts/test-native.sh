#!/usr/bin/env bash
# Builds and runs the native tests: the processor's (and editor's) unit tests,
# the allocation test and the VST3 host test in build/, then the note-set cell
# and sample-ring tests under ThreadSanitizer in build-tsan/, then the unit tests under
# AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/ and a 10-second
# run of each fuzz target.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
JOBS="${PLAVO_JOBS:-2}"

bash scripts/build.sh

# Tests that open windows (the editor's) need a display; use a virtual one if
# there is none.
run_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

echo "--- native tests"
run_display ctest --test-dir build --output-on-failure -j "$JOBS"

echo "--- note-set cells and the sample ring under ThreadSanitizer"
if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DPLAVO_TSAN_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build-tsan -j "$JOBS"
# ThreadSanitizer can fail to start on kernels with high mmap randomisation;
# run without address randomisation where the machine allows it.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then no_aslr=(setarch "$(uname -m)" -R); fi
"${no_aslr[@]}" ctest --test-dir build-tsan --output-on-failure

# The unit tests and the headless editor test under AddressSanitizer +
# UndefinedBehaviorSanitizer (clang, build-asan/), then a short run of every
# fuzz target on the same build (scripts/fuzz.sh runs them longer).
echo "--- native tests under AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/build-asan.sh
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
run_display build-asan/plavo_native_tests
build-asan/plavo_headless_editor_tests

echo "--- fuzz smoke run"
bash scripts/fuzz.sh "${PLAVO_FUZZ_SMOKE_SECONDS:-10}"
