// Handing memory the program no longer uses back to the system, and keeping what frames reuse.
// Any thread.
#pragma once

#include <cstddef>

namespace engine::core {

// Blocks from this size on (decoded pictures, long sounds, a software GPU's copies of the
// textures) get pages of their own, which go back to the system the moment they are freed.
// Setting the trim threshold freezes glibc's own moving threshold, which would otherwise
// rise to the biggest block freed so far (up to 32 MB) and put every later picture in the
// shared heap, resident after it is freed until the next page change. The driver's per-frame
// memory comes in smaller blocks and stays in the heap for the next frame.
constexpr std::size_t kOwnPagesFrom = 1024 * 1024;

// Returns the allocator's free pages to the system: after a page has gone, what it used stays
// resident otherwise, in the middle of the heap where nothing later fits exactly.
void returnFreeMemory();

// Lets the allocator keep what one frame frees for the next instead of handing it back at once.
// The software GL driver takes its binning memory afresh for every frame and lets it go when
// the frame is drawn; left to itself glibc gives that back to the system each time (its
// threshold only rises after a large picture has been freed), and the next frame takes it
// again page fault by page fault on the main thread. What frames keep goes back with
// returnFreeMemory() at the next page change. Call once, before drawing starts.
void keepFrameMemory();

}  // namespace engine::core
