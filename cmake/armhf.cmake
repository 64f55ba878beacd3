# 32-bit ARM with hardware floating point (cheap tablets): see cross-arm.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(QUINTARO_CROSS_TRIPLET arm-linux-gnueabihf)
set(QUINTARO_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-arm.cmake)
# GCC notes on every std::vector and std::map iterator passed by value that their passing
# changed in GCC 7.1; everything here is built by one compiler, and the notes bury warnings.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
