#include "app/identifier_table.h"

#include <cstdlib>
#include <cstring>

#include "app/topic_entries.h"
#include "app/warnings.h"
#include "platform/large_blocks.h"

namespace {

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

// What the check keeps of each topic until the scan ends, by topic number:
// its line, and on the first topic with an identifier how many have it so
// far (the first topic keeps the count, so that the slots stay small).
#pragma pack(push, 4)
struct TopicChecked {
  uint64_t line;  // the help file's line of the "*B" line
  uint32_t identifierTopics;
};
#pragma pack(pop)
static_assert(sizeof(TopicChecked) == 12, "twelve bytes a topic");
NumberedItems<TopicChecked> topicsChecked;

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

}  // namespace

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

namespace {

// Null when no memory is left.
IdentifierSlot* SlotsAllocate(size_t count) {
  return static_cast<IdentifierSlot*>(TableAllocate(count * sizeof(IdentifierSlot)));
}

void SlotsFree(IdentifierSlot* slots, size_t count) {
  TableFree(slots, count * sizeof(IdentifierSlot));
}

// The line of the earlier topic with this identifier, or 0 when it is the
// first; then topic number topic is recorded as its first. *count gets how
// many topics have the identifier, this one included. The table has room
// for one more (IdentifierSlotsRoom).
uint64_t IdentifierFirstLine(const char* identifier, uint64_t hash, uint32_t topic,
                             TopicChecked* checked, uint32_t* count) {
  const size_t mask = slotCount - 1;
  const auto tag = static_cast<uint32_t>(hash >> 32);
  for (size_t i = tag & mask;; i = (i + 1) & mask) {
    IdentifierSlot& slot = identifierSlots[i];
    if (slot.topic == 0) {
      slot = {tag, topic};
      ++identifierCount;
      checked->identifierTopics = 1;
      *count = 1;
      return 0;
    }
    if (slot.tag != tag) continue;
    char other[TOPIC_NAME_MAX + 1];
    uint64_t otherHash;
    IdentifierOf(TopicEntryOf(slot.topic)->name, other, &otherHash);
    if (std::strcmp(other, identifier) == 0) {
      TopicChecked& first = topicsChecked.At(slot.topic);
      *count = ++first.identifierTopics;
      return first.line;
    }
  }
}

}  // namespace

void IdentifierSlotPrefetch(uint64_t hash) {
  if (slotCount != 0) {
    const auto tag = static_cast<uint32_t>(hash >> 32);
    __builtin_prefetch(&identifierSlots[tag & (slotCount - 1)]);
  }
}

namespace {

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
// Three quarters full at most: with 700,000 topics the table takes
// 8 MiB instead of 16, and a probe still finds its slot in a line or two.
bool IdentifierSlotsRoom() {
  return 4 * (identifierCount + 1) <= 3 * slotCount || IdentifierSlotsGrow();
}

}  // namespace

// The tables of what earlier topics have, emptied and their memory given
// back (at the end of the scan, before the index is sorted).
void RepeatsForget() {
  topicsChecked.Free();
  std::free(numberLines);
  numberLines = nullptr;
  if (identifierSlots != nullptr) SlotsFree(identifierSlots, slotCount);
  identifierSlots = nullptr;
  slotCount = 0;
  identifierCount = 0;
}

// Warns about an identifier or a help number that an earlier topic has.
// *repeat gets 1 for the first topic with the identifier, 2 for the next,
// and so on. False when no memory is left for the tables.
bool CheckRepeats(const char* identifier, uint64_t hash, uint32_t topic, int16_t helpNumber,
                  uint64_t line, uint32_t* repeat) {
  if (!IdentifierSlotsRoom()) return false;
  uint32_t checkedTopic;
  TopicChecked* checked = topicsChecked.New(&checkedTopic);
  if (checked == nullptr) return false;
  checked->line = line;
  if (const uint64_t first = IdentifierFirstLine(identifier, hash, topic, checked, repeat)) {
    // The page makes the id unique.
    Warn(line, TEXT_IDENTIFIER_REPEATED, identifier, first, *repeat);
  }
  if (numberLines == nullptr) {
    numberLines = static_cast<uint64_t*>(std::calloc(1 << 16, sizeof *numberLines));
    if (numberLines == nullptr) return false;
  }
  uint64_t& first = numberLines[static_cast<uint16_t>(helpNumber)];
  if (first != 0) {
    Warn(line, TEXT_NUMBER_REPEATED, helpNumber, first);
  } else {
    first = line;
  }
  return true;
}
