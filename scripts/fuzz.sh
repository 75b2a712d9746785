#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz under AddressSanitizer +
# UndefinedBehaviorSanitizer (clang, in build-asan/) and runs each for the
# given number of seconds (default 60), starting from its seed corpus in
# tests/fuzz/corpus/<name>/. Prints executions per second per target and
# fails when any target finds a fault; the input that found it is kept in
# build-asan/fuzz-artifacts/.
#   bash scripts/fuzz.sh [seconds] [target ...]     e.g. scripts/fuzz.sh 600 process
# The corpus each run grows is kept in build-asan/fuzz-corpus/<name>/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
SECONDS_PER_TARGET="${1:-60}"
shift || true
ALL_TARGETS=(state process bridge midifile resources)
TARGETS=("${@:-${ALL_TARGETS[@]}}")
BUILD_DIR="${PLAVO_ASAN_BUILD_DIR:-$ROOT/build-asan}"

bash scripts/build-asan.sh $(printf 'plavo_fuzz_%s ' "${TARGETS[@]}")

# Longest input each target is given: enough for its longest meaningful call
# sequence, short enough to keep every run fast.
max_len() {
  case "$1" in
    state) echo 8192 ;; process) echo 4096 ;; bridge) echo 2048 ;; *) echo 1024 ;;
  esac
}

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

mkdir -p "$BUILD_DIR/fuzz-artifacts"
failed=()
report=()
for name in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/fuzz-corpus/$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$SECONDS_PER_TARGET" -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$BUILD_DIR/fuzz-artifacts/$name-")
  if [ "$name" = process ]; then args+=(-dict="$ROOT/tests/fuzz/midi.dict"); fi
  log="$BUILD_DIR/fuzz-$name.log"
  echo "--- fuzzing $name for ${SECONDS_PER_TARGET}s"
  if "$BUILD_DIR/plavo_fuzz_$name" "${args[@]}" "$corpus" "$ROOT/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$name")
    grep -v '^#[0-9]' "$log" | tail -40 || true
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  report+=("$(printf '%-10s %-7s runs %-9s exec/s %s' "$name" "$status" "${runs:--}" "${rate:--}")")
done

echo "--- fuzz summary (${SECONDS_PER_TARGET}s per target)"
printf '%s\n' "${report[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]} (inputs in $BUILD_DIR/fuzz-artifacts/)"
  exit 1
fi
