#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/large_blocks.h"

namespace {

// The size of a huge page on the systems that have them.
constexpr size_t HUGE_PAGE = size_t{2} << 20;

size_t PageRounded(size_t size) {
  static const long page = sysconf(_SC_PAGESIZE);
  const size_t unit = page > 0 ? static_cast<size_t>(page) : 4096;
  return (size + unit - 1) / unit * unit;
}

}  // namespace

void* LargeBlockAllocate(size_t size) {
  const size_t mappedSize = PageRounded(size);
  // Mapped with room to start on a huge page's boundary; the rest around
  // it is given back at once.
  void* mapped = mmap(nullptr, mappedSize + HUGE_PAGE, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  if (aligned != start) munmap(mapped, aligned - start);
  const size_t after = start + mappedSize + HUGE_PAGE - (aligned + mappedSize);
  if (after != 0) munmap(reinterpret_cast<void*>(aligned + mappedSize), after);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: without it, small pages. The part behind the last whole
  // huge page stays in small pages, which take memory only where touched.
  const size_t huge = size / HUGE_PAGE * HUGE_PAGE;
  if (huge != 0) madvise(block, huge, MADV_HUGEPAGE);
#endif
  return block;
}

void LargeBlockFree(void* block, size_t size) {
  if (block != nullptr) munmap(block, PageRounded(size));
}
