#!/usr/bin/env bash
# Lints and checks the formatting of the whole tree: ESLint and Prettier over
# the front end, clang-format over the C++ in source/ and tests/. Prints every
# finding and fails when there is any.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
status=0

echo "--- eslint"
(cd "$ROOT/frontend" && npx --no-install eslint .) || status=1

echo "--- prettier --check"
(cd "$ROOT/frontend" && npx --no-install prettier --check .) || status=1

echo "--- clang-format --dry-run --Werror"
cd "$ROOT"
mapfile -t cpp < <(git ls-files -- 'source/*.h' 'source/*.cpp' 'source/*.mm' 'tests/*.h' 'tests/*.cpp' 'tests/*.mm')
if [ "${#cpp[@]}" -gt 0 ]; then
  clang-format --style=file --dry-run --Werror "${cpp[@]}" || status=1
fi

exit "$status"
