#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the
# unit and end-to-end tests of the normal build (its Debian package among
# them), the unit tests again under the address and undefined-behaviour
# sanitizers, and the ARM builds under the emulator: for 64-bit ARM the unit
# tests, a whole session and the package; for 32-bit ARM the programs, a
# session and the package.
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

run_tests build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_SANITIZE=OFF -DDV_UNIT_TESTS=ON
run_tests build-asan -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=ON -DDV_UNIT_TESTS=ON
run_tests build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_SANITIZE=OFF -DDV_UNIT_TESTS=ON
run_tests build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_SANITIZE=OFF -DDV_UNIT_TESTS=OFF
