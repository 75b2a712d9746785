#!/usr/bin/env bash
# The chord recogniser's benchmark: builds plavo-listen, renders the test set
# where it is missing (outside the repository, in PLAVO_LISTEN_SET or
# ~/.cache/plavo/listen-set; fluidsynth and the soundfonts come from
# scripts/bootstrap.sh) and prints accuracy, latency and processor time on the
# held-out soundfont TimGM6mb. Arguments go to the benchmark, e.g.
#   bash bench/listen/run.sh --font FluidR3_GM --programs 25,30
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/build.sh" plavo_listen_tool
cd "$ROOT/frontend"
exec npx --no-install tsx bench/listen/listenBench.ts --tool "$BUILD_DIR/plavo-listen" "$@"
