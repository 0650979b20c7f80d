#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the
# unit and end-to-end tests of the normal build (its Debian package among
# them), the unit tests again under the address and undefined-behaviour
# sanitizers, and the ARM builds under the emulator: for 64-bit ARM the unit
# tests, a whole session and the package; for 32-bit ARM the programs, a
# session and the package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-arm64 -j "$jobs"
ctest --test-dir build-arm64 --output-on-failure -j "$jobs"

cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_UNIT_TESTS=OFF >/dev/null
cmake --build build-armhf -j "$jobs"
ctest --test-dir build-armhf --output-on-failure -j "$jobs"
