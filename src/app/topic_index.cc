#include "app/topic_index.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/index_sort.h"
#include "app/run_output.h"
#include "app/run_state.h"
#include "app/warnings.h"
#include "platform/c_strings.h"
#include "platform/large_blocks.h"
#include "platform/out_of_memory.h"

TopicEntry* topicIndex = nullptr;

namespace {

[[noreturn]] void IndexMemoryLacked() {
  FatalExit("Failed to allocate memory for index name");
}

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

// The first topic of each identifier: an open-addressing table of the
// upper halves of the identifiers' hashes, which also place them, each with
// its topic's number; the topic's name gives the identifier back when two
// hashes meet, and it holds the topic's line. Eight bytes a slot, so that
// the table of a large help file stays in the processor's cache as far as
// it can.
struct IdentifierSlot {
  uint32_t tag;    // the hash's upper 32 bits
  uint32_t topic;  // the first topic with the identifier, counted from 1; 0: an empty slot
};

IndexBlocks entryBlocks{sizeof(EntryBlock), sizeof(EntryBlock), {}};
size_t entries = 0;  // handed out

// The names, each with its NUL, one after another in blocks (huge pages:
// the index reads them in no order); nameNext is where the next goes,
// nameRoom the bytes left behind it in its block.
IndexBlocks nameBlocks{size_t{64} << 10, size_t{2} << 20, {}};
char* nameNext = nullptr;
size_t nameRoom = 0;

// The last entry, so that adding one does not walk the list.
TopicEntry* topicIndexTail = nullptr;

// The help file's line of the first topic of each help number (0: none),
// for all 65,536 numbers; null until the first topic. Taken zeroed from the
// system, so that a help file with few topics clears only the pages it
// touches.
uint64_t* numberLines = nullptr;

// slotCount identifier slots (a power of two, or none), zeroed; from a
// large block once they fill one, so that the system maps them in huge
// pages. identifierCount of them are taken.
IdentifierSlot* identifierSlots = nullptr;
size_t slotCount = 0;
size_t identifierCount = 0;

EntryBlock* EntryBlockAt(size_t i) {
  return reinterpret_cast<EntryBlock*>(entryBlocks.taken[i]);
}

// A zeroed entry, the topic's number (from 1) in *topic; null when no
// memory is left.
TopicEntry* EntryNew(uint32_t* topic) {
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
const char* NameKept(const char* name, size_t n) {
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
TopicEntry* EntryOf(uint32_t topic) {
  const size_t i = topic - 1u;
  return &EntryBlockAt(i / ENTRIES_PER_BLOCK)->entries[i % ENTRIES_PER_BLOCK];
}

// Characters of the help number's text: from the one after "*B", at most
// this many, stopping before a comma.
constexpr size_t HELP_NUMBER_CHARS = 9;

// Width of the number fields in titles, identifier lines and the index; a
// number of more digits is written in full.
constexpr int NUMBER_FIELD = 4;

// The help number's text: from the character after "*B", stopping before
// a comma or the end of the line, at most HELP_NUMBER_CHARS characters.
// Warns when it is cut, not a number, or changed by the 16-bit conversion.
int16_t HelpNumberOf(const char* line, uint64_t lineNumber) {
  char digits[HELP_NUMBER_CHARS + 1];
  size_t n = 0;
  const char* p = line + 2;
  for (; n < HELP_NUMBER_CHARS && *p != '\0' && *p != ','; ++p) digits[n++] = *p;
  digits[n] = '\0';
  if (*p != '\0' && *p != ',') {
    const char* end = std::strchr(p, ',');
    const char* wholeEnd = end != nullptr ? end : p + std::strlen(p);
    Warn(lineNumber, TEXT_NUMBER_CUT,
         WarningQuote{line + 2, static_cast<size_t>(wholeEnd - line - 2)}, WarningQuote{digits, n});
  }
  // Nine characters never overflow a long; the help number keeps the low
  // 16 bits.
  const char* end;
  const long value = StrToLong(digits, &end);
  const auto helpNumber =
      static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
  // A number is what the conversion takes, with nothing but blanks after.
  while (end != digits && IsAsciiSpace(*end)) ++end;
  if (end == digits || *end != '\0') {
    Warn(lineNumber, TEXT_NUMBER_NOT_A_NUMBER, WarningQuote{digits, n}, helpNumber);
  } else if (helpNumber != value) {
    Warn(lineNumber, TEXT_NUMBER_CHANGED, static_cast<int64_t>(value), helpNumber);
  }
  return helpNumber;
}

// The name is everything after the first comma up to the line end, without
// it; a line that has none (the last line of a file, a piece of a long line)
// keeps its last character. The rest is cut to TOPIC_NAME_MAX. comma and end
// point into the line; returns the name's length.
size_t NameOf(const char* comma, const char* end, char* name, uint64_t lineNumber) {
  const char* text = comma + 1;
  auto length = static_cast<size_t>(end - text);
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > static_cast<size_t>(TOPIC_NAME_MAX)) {
    length = TOPIC_NAME_MAX;
    Warn(lineNumber, TEXT_NAME_CUT, WarningQuote{text, length});
  }
  std::memcpy(name, text, length);
  name[length] = '\0';
  return length;
}

struct IdentifierBytes {
  char byte[256];     // what each byte becomes
  bool changed[256];  // true when that is worth a word (not for a blank)
};

constexpr IdentifierBytes MakeIdentifierBytes() {
  IdentifierBytes table{};
  for (int c = 0; c < 256; ++c) {
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    table.byte[c] = kept ? static_cast<char>(c) : '_';
    table.changed[c] = !kept && c != ' ';
  }
  return table;
}
constexpr IdentifierBytes IDENTIFIER_BYTES = MakeIdentifierBytes();

// The identifier of a name: every byte that is not an ASCII letter, digit
// or underscore becomes an underscore, so the include file always compiles.
// Returns true when a byte other than a blank had to change (blanks
// becoming underscores is the rule); *hash gets the identifier's hash.
bool IdentifierOf(const char* name, char* identifier, uint64_t* hash) {
  // Eight bytes at a time into the hash, the bytes after the end zero.
  uint64_t words[(TOPIC_NAME_MAX + 8) / 8] = {};
  auto* bytes = reinterpret_cast<unsigned char*>(words);
  bool changed = false;
  size_t n = 0;
  for (; name[n] != '\0'; ++n) {
    const auto c = static_cast<unsigned char>(name[n]);
    changed |= IDENTIFIER_BYTES.changed[c];
    bytes[n] = static_cast<unsigned char>(IDENTIFIER_BYTES.byte[c]);
  }
  std::memcpy(identifier, bytes, n);
  identifier[n] = '\0';
  uint64_t h = n;
  for (size_t w = 0; w * 8 < n; ++w) {
    h = (h ^ words[w]) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  *hash = h;
  return changed;
}

// Null when no memory is left.
IdentifierSlot* SlotsAllocate(size_t count) {
  return static_cast<IdentifierSlot*>(TableAllocate(count * sizeof(IdentifierSlot)));
}

void SlotsFree(IdentifierSlot* slots, size_t count) {
  TableFree(slots, count * sizeof(IdentifierSlot));
}

// The line of the earlier topic with this identifier, or 0 when it is the
// first; then entry, topic number topic, is recorded as its first. *count
// gets how many topics have the identifier, this one included. The table
// has room for one more (IdentifierSlotsRoom).
uint64_t IdentifierFirstLine(const char* identifier, uint64_t hash, TopicEntry* entry,
                             uint32_t topic, uint32_t* count) {
  const size_t mask = slotCount - 1;
  const auto tag = static_cast<uint32_t>(hash >> 32);
  for (size_t i = tag & mask;; i = (i + 1) & mask) {
    IdentifierSlot& slot = identifierSlots[i];
    if (slot.topic == 0) {
      slot = {tag, topic};
      ++identifierCount;
      entry->identifierTopics = 1;
      *count = 1;
      return 0;
    }
    if (slot.tag != tag) continue;
    TopicEntry* first = EntryOf(slot.topic);
    char other[TOPIC_NAME_MAX + 1];
    uint64_t otherHash;
    IdentifierOf(first->name, other, &otherHash);
    if (std::strcmp(other, identifier) == 0) {
      // The first topic keeps the count, so that the table stays small.
      *count = ++first->identifierTopics;
      return first->line;
    }
  }
}

void IdentifierSlotPrefetch(uint64_t hash) {
  if (slotCount != 0) {
    const auto tag = static_cast<uint32_t>(hash >> 32);
    __builtin_prefetch(&identifierSlots[tag & (slotCount - 1)]);
  }
}

// The table twice as large (at first, 1,024 slots); false when no memory is
// left, and the table stays as it was.
bool IdentifierSlotsGrow() {
  IdentifierSlot* old = identifierSlots;
  const size_t oldCount = slotCount;
  const size_t newCount = oldCount == 0 ? 1024 : 2 * oldCount;
  IdentifierSlot* slots = SlotsAllocate(newCount);
  if (slots == nullptr) return false;
  identifierSlots = slots;
  slotCount = newCount;
  const size_t mask = slotCount - 1;
  for (size_t k = 0; k < oldCount; ++k) {
    const IdentifierSlot& slot = old[k];
    if (slot.topic == 0) continue;
    size_t i = slot.tag & mask;
    while (identifierSlots[i].topic != 0) i = (i + 1) & mask;
    identifierSlots[i] = slot;
  }
  if (old != nullptr) SlotsFree(old, oldCount);
  return true;
}

// Room in the table for one more identifier; false when no memory is left.
// Three quarters full at most: with a million topics the table takes
// 8 MiB instead of 16, and a probe still finds its slot in a line or two.
bool IdentifierSlotsRoom() {
  return 4 * (identifierCount + 1) <= 3 * slotCount || IdentifierSlotsGrow();
}

// The tables of what earlier topics have, emptied and their memory given
// back (at the end of the scan, before the index is sorted).
void RepeatsForget() {
  std::free(numberLines);
  numberLines = nullptr;
  if (identifierSlots != nullptr) SlotsFree(identifierSlots, slotCount);
  identifierSlots = nullptr;
  slotCount = 0;
  identifierCount = 0;
}

// Warns about an identifier or a help number that an earlier topic has;
// counts the topics with the identifier into entry. False when no memory
// is left for the tables.
bool CheckRepeats(const char* identifier, uint64_t hash, TopicEntry* entry, uint32_t topic,
                  uint64_t line) {
  if (!IdentifierSlotsRoom()) return false;
  if (const uint64_t first =
          IdentifierFirstLine(identifier, hash, entry, topic, &entry->identifierRepeat)) {
    // The page makes the id unique.
    Warn(line, TEXT_IDENTIFIER_REPEATED, identifier, first, entry->identifierRepeat);
  }
  if (numberLines == nullptr) {
    numberLines = static_cast<uint64_t*>(std::calloc(1 << 16, sizeof *numberLines));
    if (numberLines == nullptr) return false;
  }
  uint64_t& first = numberLines[static_cast<uint16_t>(entry->helpNumber)];
  if (first != 0) {
    Warn(line, TEXT_NUMBER_REPEATED, entry->helpNumber, first);
  } else {
    first = line;
  }
  return true;
}

// What a topic's "*B" line gives the index and the output.
struct TopicLine {
  uint64_t line;  // the help file's line
  int16_t helpNumber;
  size_t nameLength;
  size_t numberLength;
  char name[TOPIC_NAME_MAX + 1];
  char number[NUMBER_TEXT_SIZE];  // the help number's field
  char identifier[TOPIC_NAME_MAX + 1];
};

// Adds the topic to the index, finds its identifier and checks it and the
// help number against the topics before it. Returns its entry, its page
// still to come; null when no memory is left.
TopicEntry* TopicIndexAdd(TopicLine& record) {
  const uint64_t lineNumber = record.line;
  const char* name = record.name;
  // As long as the name: each byte gives one.
  char* identifier = record.identifier;
  uint64_t hash;
  const bool identifierChanged = IdentifierOf(name, identifier, &hash);
  // The table's slot for the identifier is fetched from memory while the
  // entry is filled and the identifier line written.
  IdentifierSlotPrefetch(hash);

  uint32_t topic;
  TopicEntry* entry = EntryNew(&topic);
  if (entry == nullptr) return nullptr;
  entry->name = NameKept(name, record.nameLength);
  if (entry->name == nullptr) return nullptr;
  entry->helpNumber = record.helpNumber;
  entry->line = lineNumber;
  if (topicIndexTail == nullptr) {
    topicIndex = entry;
  } else {
    topicIndexTail->next = entry;
  }
  topicIndexTail = entry;

  // The identifier line. Blanks becoming underscores is the rule; any
  // other change is worth a word.
  if (identifierChanged) {
    Warn(lineNumber, TEXT_IDENTIFIER_CHANGED, WarningQuote{name, record.nameLength}, identifier);
  }
  if (name[0] == '\0') Warn(lineNumber, TEXT_NAME_EMPTY);
  // Last, so that the table's slot has had the longest time to arrive.
  return CheckRepeats(identifier, hash, entry, topic, lineNumber) ? entry : nullptr;
}

}  // namespace

// Kept out of the scan's loop: inlined there, it moved the plain lines'
// loop out of it, which cost the 1,000-topic benchmark input 2 % more
// instructions.
[[gnu::noinline]] const TopicEntry* TopicBegin(const char* line) {
  const uint64_t lineNumber = runContext.lineNumber;
  const size_t length = std::strlen(line);
  const char* comma = static_cast<const char*>(std::memchr(line, ',', length));
  if (length < 4 || comma == nullptr) {
    Warn(lineNumber, length < 4 ? TEXT_NO_TOPIC_SHORT : TEXT_NO_TOPIC_NO_COMMA);
    TheRunOutput().TopicBegin(nullptr);
    return nullptr;
  }

  TopicLine topicLine;
  topicLine.line = lineNumber;
  topicLine.helpNumber = HelpNumberOf(line, lineNumber);
  topicLine.nameLength = NameOf(comma, line + length, topicLine.name, lineNumber);
  // The help number's field, for the title and the identifier line.
  topicLine.numberLength =
      FormatNumberFieldLength(topicLine.helpNumber, NUMBER_FIELD, ' ', topicLine.number);
  TopicEntry* entry = TopicIndexAdd(topicLine);
  if (entry == nullptr) IndexMemoryLacked();
  const TopicRecord record{lineNumber,           topicLine.helpNumber,   entry->name,
                           topicLine.nameLength, topicLine.number,       topicLine.numberLength,
                           topicLine.identifier, entry->identifierRepeat};
  entry->page = TheRunOutput().TopicBegin(&record);
  return entry;
}

std::vector<uint32_t> TopicIndexOrder() {
  const IndexMemoryScope scope;
  TableVector<const char*> names;
  names.reserve(entries);  // the list's length when the topics made it
  for (const TopicEntry* entry = topicIndex; entry != nullptr; entry = entry->next) {
    names.push_back(entry->name);
  }
  if (names.size() < 2) return std::vector<uint32_t>(names.size(), 0);
  return IndexSortOrder(names);
}

const TopicEntry* TopicIndexEntry(uint32_t topic) {
  return EntryOf(topic);
}

void TopicIndexScanEnd() {
  RepeatsForget();
}

void TopicIdentifier(const char* name, char* identifier) {
  uint64_t hash;
  IdentifierOf(name, identifier, &hash);
}

void TopicIndexFree() {
  entryBlocks.Free();
  nameBlocks.Free();
  nameNext = nullptr;
  nameRoom = 0;
  entries = 0;
  topicIndex = nullptr;
  topicIndexTail = nullptr;
  RepeatsForget();
}
