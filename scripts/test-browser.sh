#!/usr/bin/env bash
# Builds the page and runs the browser tests in both engines the page runs in:
# Debian's Chromium (headless) and WebKitGTK, the engine of the editor on
# Linux, through WebKitWebDriver and MiniBrowser on a virtual display (both
# installed by scripts/bootstrap.sh). They drive the built dist/ under a fake
# plug-in host, a Max-style container and stand-alone. Extra arguments go to
# Vitest, e.g. a test file: bash scripts/test-browser.sh browser/look.browser.test.ts
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT/frontend"
for tool in /usr/bin/chromium /usr/bin/WebKitWebDriver; do
  if [ ! -x "$tool" ]; then
    echo "test-browser: $tool is missing; run scripts/bootstrap.sh" >&2
    exit 1
  fi
done
npm run build
node scripts/dist-size.mjs --strict >/dev/null

status=0
echo "--- browser tests in Chromium"
PLAVO_ENGINE=chromium npx vitest run -c vitest.browser.config.ts "$@" || status=1
echo "--- browser tests in WebKitGTK"
PLAVO_ENGINE=webkit bash "$ROOT/scripts/with-display.sh" npx vitest run -c vitest.browser.config.ts "$@" || status=1
exit $status
