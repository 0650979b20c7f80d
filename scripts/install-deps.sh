#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
# dpkg-dev and file let cpack build the Debian package (dpkg-shlibdeps finds
# its dependencies) and lintian checks it; man-db and groff-base render the
# manual pages; binkd carries the league's packets between two boards in the
# end-to-end test; chromium renders the league's standings page in its
# screenshot test; clang-format checks the tree's one look
# (scripts/check-format.sh); libsodium-dev signs and checks the league's
# packets (for the ARM builds too); strace stops a league step at a chosen
# moment in the end-to-end crash test.
#
# The ARM builds (for a Raspberry Pi) need Debian's cross compilers, the
# user-mode emulator that runs their programs here, and the target's own
# libraries as multiarch packages (name:arm64, name:armhf): the cross build
# links GoogleTest and libvterm from them, dpkg-shlibdeps reads their records
# to name the package's dependencies, and the emulator loads the C and C++
# libraries from them. A multiarch library must be of the same version for
# every architecture: the C and C++ libraries are taken at the version this
# machine runs, so that installing them upgrades nothing here.
# `--native` leaves the ARM builds' packages out (scripts/local-session.sh).
set -euo pipefail
cross=1
[ "${1:-}" = "--native" ] && cross=0

pkgs=(cmake g++ make libgtest-dev libgmock-dev python3 python3-pyte python3-pexpect faketime libvterm-dev
      dpkg-dev file lintian man-db groff-base binkd chromium clang-format libsodium-dev strace)
foreign=()
if [ "$cross" = 1 ]; then
  pkgs+=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user)
  for lib in libc6 libstdc++6 libgtest-dev libgmock-dev libvterm-dev libsodium-dev; do
    foreign+=("$lib:arm64")
  done
  for lib in libc6 libstdc++6 libsodium-dev; do foreign+=("$lib:armhf"); done
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${pkgs[@]}"; do installed "$p" || missing+=("$p"); done
pinned=() unpinned=()
native_arch=$(dpkg --print-architecture)
for p in "${foreign[@]}"; do
  installed "$p" && continue
  native_version=$(dpkg-query -W -f='${Version}' "${p%%:*}:$native_arch" 2>/dev/null || true)
  unpinned+=("$p")
  if [ -n "$native_version" ]; then pinned+=("$p=$native_version"); else pinned+=("$p"); fi
done
[ ${#missing[@]} -gt 0 ] || [ ${#unpinned[@]} -gt 0 ] || exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#unpinned[@]} -gt 0 ]; then
  for arch in arm64 armhf; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
  done
fi
$sudo apt-get update -qq || true
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -qq "${missing[@]}"
if [ ${#unpinned[@]} -gt 0 ]; then
  # At this machine's versions where the archive still has them, else the
  # archive's (which upgrades this machine's copy to match).
  $sudo apt-get install -y -qq "${pinned[@]}" || $sudo apt-get install -y -qq "${unpinned[@]}"
fi
