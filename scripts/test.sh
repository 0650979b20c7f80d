#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the
# unit and end-to-end tests of the normal build, then the unit tests again
# under the address and undefined-behaviour sanitizers.
#
# Each build directory is configured with what the tests need whatever it
# held before (a build/ made with -DDV_TESTS=OFF by the install recipe still
# runs every test here), and a run in which no test was found fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

run_tests() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DDV_TESTS=ON -DDV_FUZZ=OFF -DDV_STATIC=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

run_tests build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_SANITIZE=OFF
run_tests build-asan -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=ON
