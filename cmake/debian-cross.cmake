# What the cross toolchain files share: Debian's cross compiler for the
# triplet, the target's libraries from Debian's multiarch packages (installed
# as name:arch, in /usr/lib/<triplet>, which the cross compiler searches), the
# Debian architecture the package is built for, and the user-mode emulator
# that runs the target's programs here (the tests run under it). The emulator
# is started by name with its library root given (-L /: the target's
# libraries are the multiarch packages', at their own places), so it needs no
# binfmt registration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DV_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${DV_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DV_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR ${DV_CROSS_QEMU} -L /)
# Programs (the build's own tools) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(DV_DEBIAN_ARCHITECTURE ${DV_CROSS_DEBIAN_ARCH})
