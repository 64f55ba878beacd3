# 64-bit ARM (phones and most tablets): see cross-arm.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUINTARO_CROSS_TRIPLET aarch64-linux-gnu)
set(QUINTARO_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-arm.cmake)
