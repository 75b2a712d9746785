#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test suite:
# lint and formatting checks, the front end's unit tests, the native tests (with a ThreadSanitizer
# build), the browser and plug-in end-to-end tests and the package test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

bash scripts/bootstrap.sh

passed=0
failed=0
for suite in lint test-frontend test-native test-browser test-e2e test-package; do
  if [ -f "scripts/$suite.sh" ]; then
    echo "=== $suite"
    if bash "scripts/$suite.sh"; then
      passed=$((passed + 1))
    else
      echo "=== $suite FAILED"
      failed=$((failed + 1))
    fi
  fi
done
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
