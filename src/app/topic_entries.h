#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/out_of_memory.h"

// The topic index's storage: the entries, numbered from 1 in the order of
// the help file and taken from blocks of many so that a topic costs no
// allocation of its own, and the names, one after another in blocks of
// their own. Both are kept until TopicEntriesFree.

// The longest topic name kept; longer names are cut to this many bytes.
constexpr int TOPIC_NAME_MAX = 45;

// What the index pages need of a topic, in 16 bytes: four entries share a
// line of the processor's cache, and a million topics take 16 MB.
struct TopicEntry {
  // NUL-terminated, nameLength bytes; the names lie one after another in
  // blocks of their own.
  const char* name;
  // The manual page when the "*B" line was handled. Forty bits hold more
  // pages than any manual has: a page takes more than a hundred bytes.
  int64_t page : 40;
  int64_t helpNumber : 16;
  int64_t nameLength : 8;  // the name's bytes, its NUL not counted
};
static_assert(sizeof(TopicEntry) == 16, "an entry in sixteen bytes");

// Blocks of memory that a table of the index fills one after another and
// keeps until it is freed: the first, of firstSize bytes, from the heap, so
// that a small help file takes only the pages it touches; the others, of
// size bytes, large blocks, which take fewer page faults. It has no
// destructor: a run ends without freeing its index, and the blocks stay
// reachable from it until the program is gone, however the run ends.
struct IndexBlocks {
  size_t firstSize;
  size_t size;
  char** taken;  // the blocks, count of them in room for capacity
  size_t count;
  size_t capacity;

  // The next block; null when no memory is left.
  char* Add();
  void Free();
};

// Items of type T numbered from 1, taken from blocks of 2 MiB (a huge page
// each), zeroed; kept until Free.
template <typename T>
class NumberedItems {
 public:
  // A zeroed item, its number in *number; null when no memory (or no
  // number) is left.
  T* New(uint32_t* number) {
    if (count_ == UINT32_MAX) return nullptr;
    if (count_ == blocks_.count * PER_BLOCK && blocks_.Add() == nullptr) return nullptr;
    T* item = &At(static_cast<uint32_t>(count_ + 1));
    *item = T{};
    // The next item is on its way into the cache meanwhile.
    __builtin_prefetch(item + 1, 1);
    *number = static_cast<uint32_t>(++count_);
    return item;
  }
  T& At(uint32_t number) {
    const size_t i = number - size_t{1};
    return reinterpret_cast<T*>(blocks_.taken[i / PER_BLOCK])[i % PER_BLOCK];
  }
  size_t Count() const { return count_; }
  void Free() {
    blocks_.Free();
    count_ = 0;
  }

 private:
  static constexpr size_t PER_BLOCK = (size_t{2} << 20) / sizeof(T);
  IndexBlocks blocks_{PER_BLOCK * sizeof(T), PER_BLOCK * sizeof(T), nullptr, 0, 0};
  size_t count_ = 0;
};

// The entries, kept by topic_entries.cc; read through the functions below.
extern NumberedItems<TopicEntry> topicEntries;

// A zeroed entry, the topic's number (from 1) in *topic; null when no
// memory is left.
inline TopicEntry* TopicEntryNew(uint32_t* topic) {
  return topicEntries.New(topic);
}

// The entry of topic number topic (from 1).
inline TopicEntry* TopicEntryOf(uint32_t topic) {
  return &topicEntries.At(topic);
}

// How many entries have been handed out.
inline size_t TopicEntryCount() {
  return topicEntries.Count();
}

// The entries' names by place (the topic's number less one): the list that
// the index sort reads.
struct TopicNames {
  size_t size() const { return TopicEntryCount(); }
  const char* operator[](size_t place) const {
    return TopicEntryOf(static_cast<uint32_t>(place + 1))->name;
  }
};

// A copy of the n bytes of name and a NUL; null when no memory is left.
const char* TopicNameKept(const char* name, size_t n);

// Gives every entry and name back.
void TopicEntriesFree();

// Ends the run when the index's memory runs out: "Failed to allocate memory
// for index name" (FatalExit).
[[noreturn]] void IndexMemoryLacked();

// While it lives, memory that runs out ends the run with the index's own
// message: around the index's allocations that may fail inside the
// standard library (a container's growth, the sort's tables).
class IndexMemoryScope {
 public:
  IndexMemoryScope() : before_(OutOfMemorySetHandler(IndexMemoryLacked)) {}
  ~IndexMemoryScope() { OutOfMemorySetHandler(before_); }
  IndexMemoryScope(const IndexMemoryScope&) = delete;
  IndexMemoryScope& operator=(const IndexMemoryScope&) = delete;

 private:
  OutOfMemoryHandler before_;
};
