// Memory: glibc's trim and thresholds; other C libraries hand free pages back on their own.
#include "engine/core/Memory.h"

// Any C library header says which C library this is; without one __GLIBC__ is never defined.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::core {

namespace {

#if defined(__GLIBC__)
// Free memory at the top of the heap up to this much stays for the next frame: a frame of
// thousands of sprites leaves the driver a few megabytes of binning memory.
constexpr int kKeptBytes = 16 << 20;
#endif

}  // namespace

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepFrameMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnPagesFrom));
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

}  // namespace engine::core
