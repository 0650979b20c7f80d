#!/usr/bin/env bash
# Builds the two programs it runs and starts a local test session of the door at this
# terminal, in a freshly initialised game directory (build/localgame).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --native
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target dvgame dvconfig
game=build/localgame
mkdir -p "$game"
cp -f data/* "$game"/ 2>/dev/null || true
cd "$game"
if [ ! -f USERS.DAT ] || [ ! -f MIRACLE.DAT ]; then
  # dvconfig reads its answers from the pipe: menu choice 5 (initialise), "Y"
  # at the warning, Enter at the closing prompt, "Q" to leave. A first run
  # creates DV.CFG and waits for one Enter before the menu.
  answers='5\nY\n\nQ\n'
  [ -f DV.CFG ] || answers="\\n$answers"
  printf "$answers" | ../bin/dvconfig >/dev/null
fi
exec ../bin/dvgame LOCAL
