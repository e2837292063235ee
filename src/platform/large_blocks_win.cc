#include <cstdlib>

#include "platform/large_blocks.h"

// Windows: blocks from the C runtime's heap.

void* LargeBlockAllocate(size_t size) {
  return std::calloc(1, size);
}

void LargeBlockFree(void* block, size_t) {
  std::free(block);
}
