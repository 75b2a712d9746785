#!/usr/bin/env bash
# Builds the page and runs the browser tests: Debian's Chromium (installed by
# scripts/bootstrap.sh) drives the built dist/ under a fake plug-in host,
# a Max-style container and stand-alone.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../frontend"
if [ ! -x /usr/bin/chromium ]; then
  echo "test-browser: /usr/bin/chromium is missing; run scripts/bootstrap.sh" >&2
  exit 1
fi
npm run build
node scripts/dist-size.mjs --strict >/dev/null
npx vitest run -c vitest.e2e.config.ts
