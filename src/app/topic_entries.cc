#include "app/topic_entries.h"

#include <cstdlib>
#include <cstring>

#include "app/run_state.h"
#include "platform/large_blocks.h"

void IndexMemoryLacked() {
  FatalExit("Failed to allocate memory for index name");
}

char* IndexBlocks::Add() {
  if (count == capacity) {
    const size_t more = capacity == 0 ? 16 : 2 * capacity;
    auto* grown = static_cast<char**>(std::realloc(taken, more * sizeof *taken));
    if (grown == nullptr) return nullptr;
    taken = grown;
    capacity = more;
  }
  void* block = count == 0 ? std::malloc(firstSize) : LargeBlockAllocate(size);
  if (block != nullptr) taken[count++] = static_cast<char*>(block);
  return static_cast<char*>(block);
}

void IndexBlocks::Free() {
  for (size_t i = 0; i < count; ++i) {
    if (i == 0) {
      std::free(taken[i]);
    } else {
      LargeBlockFree(taken[i], size);
    }
  }
  std::free(taken);
  taken = nullptr;
  count = 0;
  capacity = 0;
}

NumberedItems<TopicEntry> topicEntries;

namespace {

// The names, each with its NUL, one after another in blocks (huge pages:
// the index reads them in no order); nameNext is where the next goes,
// nameRoom the bytes left behind it in its block.
IndexBlocks nameBlocks{size_t{64} << 10, size_t{2} << 20, nullptr, 0, 0};
char* nameNext = nullptr;
size_t nameRoom = 0;

}  // namespace

const char* TopicNameKept(const char* name, size_t n) {
  if (nameRoom < n + 1) {
    nameNext = nameBlocks.Add();
    if (nameNext == nullptr) return nullptr;
    nameRoom = nameBlocks.count == 1 ? nameBlocks.firstSize : nameBlocks.size;
  }
  char* kept = nameNext;
  std::memcpy(kept, name, n);
  kept[n] = '\0';
  nameNext += n + 1;
  nameRoom -= n + 1;
  return kept;
}

void TopicEntriesFree() {
  topicEntries.Free();
  nameBlocks.Free();
  nameNext = nullptr;
  nameRoom = 0;
}
