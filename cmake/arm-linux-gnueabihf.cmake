# Cross build for 32-bit ARM with hardware floating point (a Raspberry Pi
# running 32-bit Debian) with Debian's cross compiler (g++-arm-linux-gnueabihf):
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(DV_CROSS_TRIPLET arm-linux-gnueabihf)
set(DV_CROSS_PROCESSOR arm)
set(DV_CROSS_DEBIAN_ARCH armhf)
set(DV_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes at every std::vector iterator passed by value that its passing
# changed in GCC 7.1; nothing built by an older compiler links with these
# programs, so the note says nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
