#!/usr/bin/env bash
# Builds the plug-in and the end-to-end tests (incrementally, in the same
# build/ as everything else), starts a virtual X display of its own and runs
# them there:
#   plavo_e2e_tests        the built plavo.vst3 in the framework's VST3 host,
#                          its editor's real web view showing the page
#                          (and dragging out of it into a GTK drop target
#                          of another process, tests/e2e/drop_target.py)
#   plavo_e2e_broken_page  the processor under an editor whose page is missing
#   plavo_e2e_bridge_text  the editor built in, text beyond ASCII across its bridge
# Screenshots of each step go to $PLAVO_E2E_ARTEFACTS (default
# /tmp/plavo-e2e). Extra arguments are passed to both test programs, e.g.
#   bash scripts/test-e2e.sh --gtest_filter='PlugInRoad.*'
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"

bash scripts/build.sh plavo_e2e_tests plavo_e2e_broken_page plavo_e2e_bridge_text

WORK="$(mktemp -d /tmp/plavo-e2e-run.XXXXXX)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own, whatever the caller has: the tests click at screen
# positions and count top-level windows, so nothing else may be on it. The
# screen holds the editor at its largest tested size (1600 x 1000 at 40, 30).
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 1 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "test-e2e: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$WORK/display")"

# The web view keeps local storage and caches under the XDG folders: start
# from empty ones so that nothing from an earlier session changes the page.
export XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
export NO_AT_BRIDGE=1
export PLAVO_E2E_ARTEFACTS="${PLAVO_E2E_ARTEFACTS:-/tmp/plavo-e2e}"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$PLAVO_E2E_ARTEFACTS"

status=0
for program in plavo_e2e_tests plavo_e2e_broken_page plavo_e2e_bridge_text; do
  echo "--- $program (display $DISPLAY)"
  if ! timeout --kill-after=30 900 "$BUILD_DIR/$program" "$@"; then
    echo "--- $program FAILED (screenshots in $PLAVO_E2E_ARTEFACTS)"
    status=1
  fi
done
exit $status
