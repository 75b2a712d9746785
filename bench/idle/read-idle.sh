#!/usr/bin/env bash
# One idle reading (run by idle.sh on a display of its own):
#   read-idle.sh standalone|host SECONDS STANDALONE_APP E2E_TESTS
# Starts the program with an empty home folder, waits until its editor is up
# and has settled, then prints the ticks each of its threads and each process
# it started (the web view's helper and WebKit's processes) used over SECONDS.
set -euo pipefail
MODE="$1"
SECONDS_READ="$2"
STANDALONE="$3"
E2E_TESTS="$4"

WORK="$(mktemp -d /tmp/plavo-idle.XXXXXX)"
trap 'kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export HOME="$WORK/home"
mkdir -p "$HOME"

if [ "$MODE" = standalone ]; then
  "$STANDALONE" >"$WORK/log" 2>&1 &
  PID=$!
  sleep 5 # the window and its web view come up
else
  "$E2E_TESTS" --gtest_also_run_disabled_tests --gtest_filter='IdleEditorBench.*' >"$WORK/log" 2>&1 &
  PID=$!
  for _ in $(seq 1 600); do
    grep -q "idle editor open" "$WORK/log" && break
    sleep 0.1
  done
fi
sleep "$SETTLE"

# Every process started by $PID, directly or not.
descendants() {
  local pid="$1" child
  for child in $(cat /proc/[0-9]*/stat 2>/dev/null | awk -v p="$pid" '$4 == p { print $1 }'); do
    echo "$child"
    descendants "$child"
  done
}

# "<kind> <id> <name> <ticks>" for each thread of $PID and each process it started.
snapshot() {
  local task stat fields
  for task in /proc/"$PID"/task/*; do
    stat="$(cat "$task/stat" 2>/dev/null)" || continue
    fields=(${stat##*) })
    echo "thread $(basename "$task") $(tr ' ' '_' <"$task/comm") $((fields[11] + fields[12]))"
  done
  for child in $(descendants "$PID"); do
    stat="$(cat "/proc/$child/stat" 2>/dev/null)" || continue
    fields=(${stat##*) })
    echo "process $child $(tr ' ' '_' <"/proc/$child/comm") $((fields[11] + fields[12]))"
  done
}

before="$(snapshot)"
sleep "$SECONDS_READ"
after="$(snapshot)"

HZ="$(getconf CLK_TCK)"
echo "--- $MODE"
join -j 2 <(echo "$before" | sort -k2,2) <(echo "$after" | sort -k2,2) |
  awk -v hz="$HZ" -v s="$SECONDS_READ" '
    { used = $7 - $4; total += used
      printf "  %-8s %-16s %7s %6d ticks %7.3f%% of a core\n", $2, $3, $1, used, 100 * used / (hz * s) }
    END { printf "  total %37d ticks %7.3f%% of a core\n", total, 100 * total / (hz * s) }'
