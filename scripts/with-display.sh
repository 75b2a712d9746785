#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb), with empty XDG
# folders so that no web view storage or cache from an earlier run changes
# what it sees:
#   bash scripts/with-display.sh [--screen WxHxD] COMMAND [ARGS...]
set -euo pipefail
SCREEN="1920x1200x24"
if [ "${1:-}" = "--screen" ]; then
  SCREEN="$2"
  shift 2
fi

WORK="$(mktemp -d /tmp/plavo-display.XXXXXX)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 1 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "with-display: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$WORK/display")"
export XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
export NO_AT_BRIDGE=1
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
status=0
"$@" || status=$?
exit $status
