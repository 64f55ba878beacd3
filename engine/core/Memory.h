// Handing memory the program no longer uses back to the system. Any thread.
#pragma once

namespace engine::core {

// Returns the allocator's free pages to the system: after a page has gone, what it used stays
// resident otherwise, in the middle of the heap where nothing later fits exactly.
void returnFreeMemory();

}  // namespace engine::core
