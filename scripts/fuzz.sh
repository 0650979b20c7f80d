#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, address and undefined-behaviour
# sanitizers) in build-fuzz and runs each for a given time, several at once.
#
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [TARGET...]
#
# SECONDS is each target's run time (default 900); JOBS how many targets run
# at once (default 2). TARGETs are names such as fuzz_doorsys (default: all).
# Corpora grow in build-fuzz/corpus/<target>, seeded from tests/fixtures and
# fuzz/seeds; a crash, sanitizer report, hang or running out of memory leaves
# its input in build-fuzz/findings/<target>/ and the report in
# build-fuzz/logs/<target>.log. Exits non-zero when a target found anything.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=900
jobs=2
while getopts "t:j:h" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# clang and its fuzzer and sanitizer runtimes (Debian packages).
pkgs=(clang libclang-rt-14-dev cmake make)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq "${missing[@]}"
fi

out=$PWD/build-fuzz
cmake -S . -B "$out" -DDV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j "$jobs" >/dev/null
# The drop-file targets' seeds: the fixtures a reader opens, joined by "@@@@".
/usr/bin/python3 fuzz/make_seeds.py tests/fixtures/dropfiles "$out/seeds"

if [ $# -eq 0 ]; then
  set -- $(cd "$out/bin" && ls fuzz_*)
fi

# The fixture files each target's corpus starts from, besides fuzz/seeds/<name>.
fixtures() {
  local f=tests/fixtures
  case $1 in
    fuzz_doorsys) echo $f/dropfiles/DOOR.SYS $f/dropfiles/DOOR.OUT ;;
    fuzz_dorinfo) echo $f/dropfiles/DORINFO*.DEF $f/dropfiles/DORINFO*.OUT ;;
    fuzz_door32) echo $f/door32/*.SYS ;;
    fuzz_users) echo $f/datafiles/USERS.DAT $f/newgame/USERS.DAT ;;
    fuzz_messages) echo $f/datafiles/MESSAGES.DAT $f/newgame/MESSAGES.DAT ;;
    fuzz_miracles) echo $f/newgame/MIRACLE.DAT ;;
    fuzz_dvcfg) echo $f/newgame/DV.CFG ;;
  esac
}

run_one() {
  local t=$1 corpus=$out/corpus/$1 found=$out/findings/$1
  mkdir -p "$corpus" "$found" "$out/logs"
  local seeds=($(fixtures "$t"))
  local dir
  for dir in fuzz/seeds/"${t#fuzz_}" "$out/seeds/${t#fuzz_}"; do
    [ -d "$dir" ] && seeds+=("$dir"/*)
  done
  local i=0
  for s in "${seeds[@]}"; do
    cp -n "$s" "$corpus/seed$i-$(basename "$s")" || true
    i=$((i + 1))
  done
  if "$out/bin/$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$found/" -print_final_stats=1 >"$out/logs/$t.log" 2>&1; then
    echo "$t: clean for ${seconds}s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' \
      "$out/logs/$t.log" | grep -o '[0-9]*$') runs, $(ls "$corpus" | wc -l) inputs in the corpus)"
  else
    echo "$t: FINDING: $(grep -m1 -oE 'dvfuzz: .*|==[0-9]+==ERROR: .*|SUMMARY: .*|ERROR: libFuzzer: .*' \
      "$out/logs/$t.log" || echo 'see the log'); input in $found/, report in $out/logs/$t.log"
    return 1
  fi
}

failed=0
running=0
for t in "$@"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
