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
#   plavo_e2e_listening    the app's audio input: a strum named and captured by the page
# Screenshots of each step go to $PLAVO_E2E_ARTEFACTS (default
# /tmp/plavo-e2e). Extra arguments are passed to both test programs, e.g.
#   bash scripts/test-e2e.sh --gtest_filter='PlugInRoad.*'
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"

bash scripts/build.sh plavo_e2e_tests plavo_e2e_broken_page plavo_e2e_bridge_text plavo_e2e_listening

export PLAVO_E2E_ARTEFACTS="${PLAVO_E2E_ARTEFACTS:-/tmp/plavo-e2e}"
mkdir -p "$PLAVO_E2E_ARTEFACTS"

# A display of our own, whatever the caller has (with empty XDG folders, so
# that no web view storage from an earlier session changes the page): the
# tests click at screen positions and count top-level windows, so nothing else
# may be on it. The screen holds the editor at its largest tested size
# (1600 x 1000 at 40, 30).
exec bash scripts/with-display.sh --screen 1920x1200x24 bash -c '
  build="$1"
  shift
  status=0
  for program in plavo_e2e_tests plavo_e2e_broken_page plavo_e2e_bridge_text plavo_e2e_listening; do
    echo "--- $program (display $DISPLAY)"
    if ! timeout --kill-after=30 900 "$build/$program" "$@"; then
      echo "--- $program FAILED (screenshots in $PLAVO_E2E_ARTEFACTS)"
      status=1
    fi
  done
  exit $status
' run-e2e "$BUILD_DIR" "$@"
