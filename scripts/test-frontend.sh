#!/usr/bin/env bash
# Type-checks the front end and runs its unit tests (engine and page).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../frontend"
npm run typecheck
npx vitest run
