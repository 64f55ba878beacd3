// Memory: glibc's trim; other C libraries hand free pages back on their own.
#include "engine/core/Memory.h"

// Any C library header says which C library this is; without one __GLIBC__ is never defined.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::core {

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine::core
