#!/usr/bin/env bash
# Builds the drop-file readers' libFuzzer targets with clang in build-fuzz and
# runs each for SECONDS (default 600), JOBS targets at a time (default 2), from
# seed corpora made of the test fixtures. Crashes land in build-fuzz/findings.
# Usage: scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
secs=${1:-600}
jobs=${2:-2}
targets=(doorsys dorinfo callinfo userinfo chain sfdoors gtuser tribbs pcbsys userssys pcbdat)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DDV_FUZZ=ON -DDV_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
/usr/bin/python3 tests/fuzz/make_seeds.py tests/fixtures/dropfiles build-fuzz/seeds
mkdir -p build-fuzz/findings
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} sh -c \
  "mkdir -p '$root/build-fuzz/corpus/{}' && '$root/build-fuzz/bin/fuzz_{}' \
     -max_total_time=$secs -rss_limit_mb=1024 -max_len=300000 \
     -artifact_prefix='$root/build-fuzz/findings/{}-' \
     '$root/build-fuzz/corpus/{}' '$root/build-fuzz/seeds/{}' \
     >'$root/build-fuzz/{}.log' 2>&1 && echo '{}: clean' || echo '{}: FINDING (see build-fuzz/{}.log)'"
