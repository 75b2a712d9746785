#!/usr/bin/env bash
# Sets up the machine (first time), builds the plug-in, installs plavo.vst3
# into ~/.vst3 and opens the stand-alone plug-in.
# Without a display it says how to start it; PLAVO_XVFB=1 starts it under a
# virtual display instead (useful for smoke checks; the window is invisible).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"

bash scripts/bootstrap.sh
bash scripts/build.sh plavo_VST3 plavo_Standalone

ARTEFACTS="$BUILD_DIR/plavo_artefacts/Release"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/plavo.vst3"
cp -R "$ARTEFACTS/VST3/plavo.vst3" "$HOME/.vst3/"
echo "run: installed $HOME/.vst3/plavo.vst3"

APP="$ARTEFACTS/Standalone/plavo"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: opening $APP"
  exec "$APP"
elif [ "${PLAVO_XVFB:-0}" = 1 ]; then
  echo "run: no display; opening $APP under xvfb-run (invisible)"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$APP"
else
  echo "run: no display. Start the stand-alone plug-in from a desktop session with"
  echo "       $APP"
  echo "     or invisibly with PLAVO_XVFB=1 bash scripts/run.sh"
fi
