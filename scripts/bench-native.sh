#!/usr/bin/env bash
# Builds and runs the processBlock benchmark. Arguments go to the benchmark,
# e.g. --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAVO_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/build.sh" plavo_bench
exec "$BUILD_DIR/plavo_bench" "$@"
