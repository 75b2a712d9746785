#!/usr/bin/env bash
# What an open, untouched editor costs: the processor time of every thread of
# the program and of the web view's processes while nothing is held, clicked
# or changed, per thread and per process, as a share of one core.
#
#   bash bench/idle/idle.sh [SECONDS]      # default 60
#
# Two programs are read, each on a virtual display of its own, with empty
# settings and web view storage:
#   standalone  the stand-alone app (build/.../Standalone/plavo)
#   host        the built plavo.vst3 in the framework's VST3 host with its
#               audio thread running and its editor open (the disabled test
#               IdleEditorBench in plavo_e2e_tests), waiting in the event loop
#               as a host does
# Each is left to settle for SETTLE seconds (default 15) after its editor is
# up before the reading starts. Times come from /proc in clock ticks.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
SECONDS_READ="${1:-60}"
export SETTLE="${SETTLE:-15}"

bash "$ROOT/scripts/build.sh" plavo_Standalone plavo_e2e_tests >/dev/null

read_one() {
  local mode="$1"
  bash "$ROOT/scripts/with-display.sh" bash "$ROOT/bench/idle/read-idle.sh" "$mode" "$SECONDS_READ" \
    "$BUILD_DIR/plavo_artefacts/Release/Standalone/plavo" "$BUILD_DIR/plavo_e2e_tests"
}

echo "idle reading over ${SECONDS_READ} s after ${SETTLE} s of settling (clock ticks: $(getconf CLK_TCK)/s)"
read_one standalone
read_one host
