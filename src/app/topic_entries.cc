#include "app/topic_entries.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/run_state.h"
#include "platform/large_blocks.h"

void IndexMemoryLacked() {
  FatalExit("Failed to allocate memory for index name");
}

namespace {

// Blocks of memory that the index fills one after another and keeps until
// it is freed: the first, of firstSize bytes, from the heap, so that a
// small help file takes only the pages it touches; the others, of size
// bytes, large blocks, which take fewer page faults.
struct IndexBlocks {
  size_t firstSize;
  size_t size;
  std::vector<char*> taken;

  // The next block; null when no memory is left.
  char* Add() {
    void* block = taken.empty() ? std::malloc(firstSize) : LargeBlockAllocate(size);
    if (block != nullptr) {
      const IndexMemoryScope scope;
      taken.push_back(static_cast<char*>(block));
    }
    return static_cast<char*>(block);
  }
  void Free() {
    for (size_t i = 0; i < taken.size(); ++i) {
      if (i == 0) {
        std::free(taken[i]);
      } else {
        LargeBlockFree(taken[i], size);
      }
    }
    std::vector<char*>().swap(taken);
  }
};

// Entries are taken from blocks of many, so that a topic costs no
// allocation of its own. A block fills a huge page. entries counts the
// entries handed out.
constexpr size_t BLOCK_BYTES = size_t{2} << 20;
constexpr size_t ENTRIES_PER_BLOCK = BLOCK_BYTES / sizeof(TopicEntry);
struct EntryBlock {
  TopicEntry entries[ENTRIES_PER_BLOCK];
};

IndexBlocks entryBlocks{sizeof(EntryBlock), sizeof(EntryBlock), {}};
size_t entries = 0;  // handed out

// The names, each with its NUL, one after another in blocks (huge pages:
// the index reads them in no order); nameNext is where the next goes,
// nameRoom the bytes left behind it in its block.
IndexBlocks nameBlocks{size_t{64} << 10, size_t{2} << 20, {}};
char* nameNext = nullptr;
size_t nameRoom = 0;

EntryBlock* EntryBlockAt(size_t i) {
  return reinterpret_cast<EntryBlock*>(entryBlocks.taken[i]);
}

}  // namespace

// A zeroed entry, the topic's number (from 1) in *topic; null when no
// memory is left.
TopicEntry* TopicEntryNew(uint32_t* topic) {
  if (entries == UINT32_MAX) return nullptr;  // no number left (nor memory, long before)
  if (entries == entryBlocks.taken.size() * ENTRIES_PER_BLOCK && entryBlocks.Add() == nullptr) {
    return nullptr;
  }
  TopicEntry* entry =
      &EntryBlockAt(entries / ENTRIES_PER_BLOCK)->entries[entries % ENTRIES_PER_BLOCK];
  *entry = TopicEntry{};
  // The next topic's entry is on its way into the cache meanwhile.
  __builtin_prefetch(entry + 1, 1);
  *topic = static_cast<uint32_t>(++entries);
  return entry;
}

// A copy of the n bytes of name and a NUL; null when no memory is left.
const char* TopicNameKept(const char* name, size_t n) {
  if (nameRoom < n + 1) {
    nameNext = nameBlocks.Add();
    if (nameNext == nullptr) return nullptr;
    nameRoom = nameBlocks.taken.size() == 1 ? nameBlocks.firstSize : nameBlocks.size;
  }
  char* kept = nameNext;
  std::memcpy(kept, name, n);
  kept[n] = '\0';
  nameNext += n + 1;
  nameRoom -= n + 1;
  return kept;
}

// The entry of topic number topic (from 1).
TopicEntry* TopicEntryOf(uint32_t topic) {
  const size_t i = topic - 1u;
  return &EntryBlockAt(i / ENTRIES_PER_BLOCK)->entries[i % ENTRIES_PER_BLOCK];
}

size_t TopicEntryCount() {
  return entries;
}

void TopicEntriesFree() {
  entryBlocks.Free();
  nameBlocks.Free();
  nameNext = nullptr;
  nameRoom = 0;
  entries = 0;
}
