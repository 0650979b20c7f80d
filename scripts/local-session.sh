#!/usr/bin/env bash
# Builds the programs and starts a local test session of the door at this
# terminal, in a freshly initialised game directory (build/localgame).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
game=build/localgame
mkdir -p "$game"
cp -f data/* "$game"/ 2>/dev/null || true
cd "$game"
if [ ! -f USERS.DAT ]; then
  ../bin/dvconfig --initialize >/dev/null
fi
exec ../bin/dvgame LOCAL
