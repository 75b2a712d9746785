#!/usr/bin/env bash
# Does an editor left open creep? The built plavo.vst3 in the framework's VST3
# host with its real web view, played 10,000 held chords on its MIDI input,
# 33 ms apart (about six minutes), on a virtual display of its own; prints the
# resident memory of the host process and of the web view's processes after
# every 1,000 (the disabled test EditorMemoryBench in plavo_e2e_tests).
#
#   bash bench/memory/editor.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh" plavo_e2e_tests >/dev/null
bash "$ROOT/scripts/with-display.sh" --screen 1920x1200x24 \
  "$BUILD_DIR/plavo_e2e_tests" --gtest_also_run_disabled_tests --gtest_filter='EditorMemoryBench.*'
