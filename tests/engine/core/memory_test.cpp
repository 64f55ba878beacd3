#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Memory.h"

namespace {

// Resident memory of this process in bytes.
[[maybe_unused]] std::size_t residentBytes() {
    std::size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

// What a page leaves behind when it goes: many small blocks freed in the middle of the heap,
// under a block that stays, so the allocator cannot shrink the heap from its top by itself.
TEST(MemoryTest, FreePagesInTheMiddleOfTheHeapGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#elif defined(__GLIBC__)
    constexpr std::size_t kBlock = 16 * 1024, kBlocks = 4096;  // 64 MB
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        void* block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBlock);
        blocks.push_back(block);
    }
    // The newest block stays, above the others.
    void* stays = blocks.back();
    blocks.pop_back();
    for (void* block : blocks)
        std::free(block);
    const std::size_t before = residentBytes();

    engine::core::returnFreeMemory();

    const std::size_t after = residentBytes();
    EXPECT_GT(before, after + kBlock * kBlocks / 2)
        << "resident " << before << " bytes before, " << after << " after";
    std::free(stays);
#else
    GTEST_SKIP() << "other C libraries hand free pages back on their own";
#endif
}

}  // namespace
