#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/out_of_memory.h"

// The topic index's storage: the entries, taken from blocks of many so that
// a topic costs no allocation of its own, and the names, one after another
// in blocks of their own. Both are kept until TopicEntriesFree.

// The longest topic name kept; longer names are cut to this many bytes.
constexpr int TOPIC_NAME_MAX = 45;

struct TopicEntry {
  // NUL-terminated, at most TOPIC_NAME_MAX bytes; the index keeps the
  // names of its entries one after another in blocks of its own.
  const char* name;
  TopicEntry* next;  // null at the last entry
  int64_t page;      // manual page when the "*B" line was handled
  uint64_t line;     // the help file's line of the "*B" line, for warnings
  // 1 for the first topic with its identifier, 2 for the next, and so on.
  uint32_t identifierRepeat;
  // On the first topic with an identifier: how many have it so far.
  uint32_t identifierTopics;
  int16_t helpNumber;
  uint8_t nameLength;  // the name's bytes, its NUL not counted
};

// A zeroed entry, the topic's number (from 1) in *topic; null when no
// memory is left.
TopicEntry* TopicEntryNew(uint32_t* topic);

// The entry of topic number topic (from 1).
TopicEntry* TopicEntryOf(uint32_t topic);

// How many entries have been handed out.
size_t TopicEntryCount();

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
