#include "app/topic_index.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/identifier_table.h"
#include "app/index_sort.h"
#include "app/run_output.h"
#include "app/run_state.h"
#include "app/topic_entries.h"
#include "app/warnings.h"
#include "platform/c_strings.h"

namespace {

// Characters of the help number's text: from the one after "*B", at most
// this many, stopping before a comma.
constexpr size_t HELP_NUMBER_CHARS = 9;

// The help number keeps the low 16 bits of the value.
int16_t HelpNumberLowBits(long value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

// The help number's text: from the character after "*B", stopping before
// a comma or the end of the line, at most HELP_NUMBER_CHARS characters.
// Warns when it is cut, not a number, or changed by the 16-bit conversion.
int16_t HelpNumberOfText(const char* line, uint64_t lineNumber) {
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
  // Nine characters never overflow a long.
  const char* end;
  const long value = StrToLong(digits, &end);
  const int16_t helpNumber = HelpNumberLowBits(value);
  // A number is what the conversion takes, with nothing but blanks after.
  while (end != digits && IsAsciiSpace(*end)) ++end;
  if (end == digits || *end != '\0') {
    Warn(lineNumber, TEXT_NUMBER_NOT_A_NUMBER, WarningQuote{digits, n}, helpNumber);
  } else if (helpNumber != value) {
    Warn(lineNumber, TEXT_NUMBER_CHANGED, static_cast<int64_t>(value), helpNumber);
  }
  return helpNumber;
}

// HelpNumberOfText, read straight from the line where it is what most
// lines have: one to HELP_NUMBER_CHARS digits and the comma.
int16_t HelpNumberOf(const char* line, uint64_t lineNumber) {
  const char* digits = line + 2;
  const char* p = digits;
  long value = 0;
  for (; p - digits < static_cast<ptrdiff_t>(HELP_NUMBER_CHARS) && IsAsciiDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
  }
  if (p == digits || *p != ',') return HelpNumberOfText(line, lineNumber);
  const int16_t helpNumber = HelpNumberLowBits(value);
  if (helpNumber != value) {
    Warn(lineNumber, TEXT_NUMBER_CHANGED, static_cast<int64_t>(value), helpNumber);
  }
  return helpNumber;
}

// The name is everything after the first comma up to the line end, without
// it; a line that has none (the last line of a file, a piece of a long line)
// keeps its last character. The rest is cut to TOPIC_NAME_MAX, and *cut
// says so. comma and end point into the line; returns the name's length.
size_t NameOf(const char* comma, const char* end, char* name, bool* cut) {
  const char* text = comma + 1;
  auto length = static_cast<size_t>(end - text);
  if (length > 0 && text[length - 1] == '\n') --length;
  *cut = length > static_cast<size_t>(TOPIC_NAME_MAX);
  if (*cut) length = TOPIC_NAME_MAX;
  std::memcpy(name, text, length);
  name[length] = '\0';
  return length;
}

// What a topic's "*B" line gives the index and the output.
struct TopicLine {
  uint64_t line;  // the help file's line
  int16_t helpNumber;
  size_t nameLength;
  size_t numberLength;
  char name[TOPIC_NAME_MAX + 1];
  char number[NUMBER_TEXT_SIZE];  // the help number's field
  // As long as the name: each byte gives one.
  char identifier[TOPIC_NAME_MAX + 1];
  uint64_t hash;  // the identifier's
  // A byte other than a blank had to change for the identifier.
  bool identifierChanged;
};

// Adds the topic to the index, finds its identifier and checks it and the
// help number against the topics before it. Returns its entry, its page
// still to come, and its identifier's repeat in *repeat; null when no
// memory is left.
TopicEntry* TopicIndexAdd(const TopicLine& record, uint32_t* repeat) {
  const uint64_t lineNumber = record.line;
  const char* name = record.name;
  const char* identifier = record.identifier;
  uint32_t topic;
  TopicEntry* entry = TopicEntryNew(&topic);
  if (entry == nullptr) return nullptr;
  entry->name = TopicNameKept(name, record.nameLength);
  if (entry->name == nullptr) return nullptr;
  entry->nameLength = static_cast<int64_t>(record.nameLength);
  entry->helpNumber = record.helpNumber;

  // The identifier line. Blanks becoming underscores is the rule; any
  // other change is worth a word.
  if (record.identifierChanged) {
    Warn(lineNumber, TEXT_IDENTIFIER_CHANGED, WarningQuote{name, record.nameLength}, identifier);
  }
  if (name[0] == '\0') Warn(lineNumber, TEXT_NAME_EMPTY);
  // Last, so that the table's slot has had the longest time to arrive.
  return CheckRepeats(identifier, record.hash, topic, record.helpNumber, lineNumber, repeat)
             ? entry
             : nullptr;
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
  // The name and its identifier first, so that the identifier table's slot
  // is on its way from memory while the rest of the line is read; the
  // warnings still come in the order of the line.
  bool nameCut;
  topicLine.nameLength = NameOf(comma, line + length, topicLine.name, &nameCut);
  topicLine.identifierChanged = IdentifierOf(topicLine.name, topicLine.identifier, &topicLine.hash);
  IdentifierSlotPrefetch(topicLine.hash);
  topicLine.helpNumber = HelpNumberOf(line, lineNumber);
  if (nameCut) Warn(lineNumber, TEXT_NAME_CUT, WarningQuote{comma + 1, topicLine.nameLength});
  // The help number's field, for the title and the identifier line.
  topicLine.numberLength =
      FormatNumberFieldLength(topicLine.helpNumber, NUMBER_FIELD, ' ', topicLine.number);
  uint32_t repeat;
  TopicEntry* entry = TopicIndexAdd(topicLine, &repeat);
  if (entry == nullptr) IndexMemoryLacked();
  const TopicRecord record{
      lineNumber,       topicLine.helpNumber,   entry->name,          topicLine.nameLength,
      topicLine.number, topicLine.numberLength, topicLine.identifier, repeat};
  entry->page = TheRunOutput().TopicBegin(&record);
  return entry;
}

std::vector<uint32_t> TopicIndexOrder() {
  // The help file has been read: the tables that checked each topic
  // against the ones before it are given back before the sort.
  RepeatsForget();
  const IndexMemoryScope scope;
  const TopicNames names;
  if (names.size() < 2) return std::vector<uint32_t>(names.size(), 0);
  return IndexSortOrder(names);
}

const TopicEntry* TopicIndexEntry(uint32_t topic) {
  return TopicEntryOf(topic);
}

size_t TopicIndexCount() {
  return TopicEntryCount();
}

void TopicIndexFree() {
  TopicEntriesFree();
  RepeatsForget();
}
