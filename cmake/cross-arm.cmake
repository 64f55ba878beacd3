# Builds the engine, the framework, the game and their test programs for an ARM Linux with
# Debian's cross compiler and that architecture's multiarch libraries, and runs what the build
# produces under qemu-user: CTest discovers and runs the tests unchanged through the emulator.
# QUINTARO_CROSS_TRIPLET (aarch64-linux-gnu or arm-linux-gnueabihf) and QUINTARO_CROSS_QEMU
# (qemu-aarch64, qemu-arm) come from the arch files beside this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${QUINTARO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUINTARO_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUINTARO_CROSS_TRIPLET})

# The target's libraries live in the host's root under their multiarch folder; the host's own
# (its JDK, its amd64 libraries) must never be picked up.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/jvm)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUINTARO_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The multiarch loader (/lib/ld-linux-*.so) and libraries sit where qemu looks by default.
find_program(QUINTARO_QEMU ${QUINTARO_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUINTARO_QEMU})
