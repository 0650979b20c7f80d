#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
# dpkg-dev and file let cpack build the Debian package (dpkg-shlibdeps finds
# its dependencies); man-db and groff-base render the manual pages; binkd
# carries the league's packets between two boards in the end-to-end test;
# chromium renders the league's standings page in its screenshot test;
# clang-format checks the tree's one look (scripts/check-format.sh).
set -euo pipefail
pkgs=(cmake g++ make libgtest-dev libgmock-dev python3 python3-pyte python3-pexpect faketime libvterm-dev
      dpkg-dev file man-db groff-base binkd chromium clang-format)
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
