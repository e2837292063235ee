#include <sys/mman.h>

#include <cstdint>

#include "platform/large_blocks.h"

namespace {

// The size of a huge page on the systems that have them.
constexpr size_t HUGE_PAGE = size_t{2} << 20;

size_t Rounded(size_t size) {
  return (size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

}  // namespace

void* LargeBlockAllocate(size_t size) {
  const size_t rounded = Rounded(size);
  // Mapped with room to start on a huge page's boundary; the rest around
  // it is given back at once.
  void* mapped = mmap(nullptr, rounded + HUGE_PAGE, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  if (aligned != start) munmap(mapped, aligned - start);
  const size_t after = start + rounded + HUGE_PAGE - (aligned + rounded);
  if (after != 0) munmap(reinterpret_cast<void*>(aligned + rounded), after);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without it, small pages
#endif
  return block;
}

void LargeBlockFree(void* block, size_t size) {
  if (block != nullptr) munmap(block, Rounded(size));
}
