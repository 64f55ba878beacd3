# 32-bit ARM with hardware floating point (cheap tablets): see cross-arm.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(QUINTARO_CROSS_TRIPLET arm-linux-gnueabihf)
set(QUINTARO_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-arm.cmake)
