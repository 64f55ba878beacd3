#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// A decoded picture's worth of pixels, freed after a bigger one: left to itself the C library
// would have raised its threshold past both and kept them in the heap, resident.
TEST(MemoryTest, BigBlocksGoBackToTheSystemWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#elif defined(__GLIBC__)
    engine::core::keepFrameMemory();
    constexpr std::size_t kPicture = 1024 * 768 * 4;
    for (std::size_t size : {2 * kPicture, kPicture, engine::core::kOwnPagesFrom}) {
        SCOPED_TRACE(size);
        const std::size_t heldBefore = mallinfo2().fordblks;
        const std::size_t ownPagesBefore = mallinfo2().hblkhd;
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, size);
        EXPECT_GE(mallinfo2().hblkhd, ownPagesBefore + size);
        std::free(block);
        EXPECT_EQ(mallinfo2().hblkhd, ownPagesBefore);
        EXPECT_LT(mallinfo2().fordblks, heldBefore + size) << "the freed block stays held";
    }
#else
    GTEST_SKIP() << "other C libraries hand big blocks back on their own";
#endif
}

}  // namespace
