# Cross build for 64-bit ARM (a Raspberry Pi 3, 4 or 5 running 64-bit Debian)
# with Debian's cross compiler (g++-aarch64-linux-gnu):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(DV_CROSS_TRIPLET aarch64-linux-gnu)
set(DV_CROSS_PROCESSOR aarch64)
set(DV_CROSS_DEBIAN_ARCH arm64)
set(DV_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
