#!/usr/bin/env bash
# Builds the workbook fuzzer with clang and runs it for SECONDS (default 60)
# over a scratch copy of fuzz/corpus, so the committed seeds stay as they are.
# A finding is written to the fuzz build folder and makes the script fail.
#   fuzz/run.sh [SECONDS] [more libFuzzer options]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${QHJX_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DQHJX_FUZZ=ON -DQHJX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_workbook
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/
# Full malloc stacks, so that lsan.supp can tell libgsf's own leak from ours.
ASAN_OPTIONS=${ASAN_OPTIONS:-fast_unwind_on_malloc=0} \
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp} \
"$build"/bin/fuzz_workbook -max_total_time="$seconds" -max_len=16384 -dict=fuzz/workbook.dict \
  -print_final_stats=1 -artifact_prefix="$build/" "$@" "$work"
