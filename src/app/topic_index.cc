#include "app/topic_index.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/index_sort.h"
#include "app/run_state.h"
#include "platform/kit_strings.h"
#include "print/printer.h"

TopicEntry* topicIndex = nullptr;

namespace {

// The last entry, so that adding one does not walk the list.
TopicEntry* topicIndexTail = nullptr;

// Why the include file's first failed write failed (0: none yet). The
// failure is reported when the file is closed, with this reason.
int includeWriteError = 0;

// Characters of the help number's text: from the one after "*B", at most
// this many, stopping before a comma.
constexpr size_t HELP_NUMBER_CHARS = 9;

// Width of the number fields in titles, identifier lines and the index.
constexpr int NUMBER_FIELD = 4;

// Columns of the index lines (counted in the text, before the margin).
constexpr uint16_t INDEX_PAGE_COLUMN = 40;
constexpr uint16_t INDEX_HELP_COLUMN = 50;

int16_t HelpNumberOf(const char* line) {
  char digits[HELP_NUMBER_CHARS + 1];
  size_t n = 0;
  for (const char* p = line + 2; n < HELP_NUMBER_CHARS && *p != '\0' && *p != ','; ++p) {
    digits[n++] = *p;
  }
  digits[n] = '\0';
  // Nine characters never overflow a long; the help number keeps the low
  // 16 bits.
  long value = StrToLong(digits);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

// The name is everything after the first comma. When that text is longer
// than one character its last character goes (for a complete line, its
// LF); the rest is cut to TOPIC_NAME_MAX.
void NameOf(const char* line, char* name) {
  const char* text = std::strchr(line, ',') + 1;
  size_t length = std::strlen(text);
  if (length > 1) --length;
  if (length > static_cast<size_t>(TOPIC_NAME_MAX)) length = TOPIC_NAME_MAX;
  std::memcpy(name, text, length);
  name[length] = '\0';
}

void CopyContents(TopicEntry* to, const TopicEntry* from) {
  std::memcpy(to->name, from->name, sizeof to->name);
  to->page = from->page;
  to->helpNumber = from->helpNumber;
}

void ExchangeContents(TopicEntry* a, TopicEntry* b) {
  char name[sizeof a->name];
  std::memcpy(name, a->name, sizeof name);
  std::memcpy(a->name, b->name, sizeof name);
  std::memcpy(b->name, name, sizeof name);
  int16_t page = a->page;
  a->page = b->page;
  b->page = page;
  int16_t helpNumber = a->helpNumber;
  a->helpNumber = b->helpNumber;
  b->helpNumber = helpNumber;
}

void AddNumberField(long value) {
  char field[NUMBER_FIELD + 1];
  AreaAddText(AREA_BODY, FormatNumberField(value, NUMBER_FIELD, field));
}

void AddIndexHeader() {
  const std::string rule =
      std::string(38, '\xC4') + "  " + std::string(4, '\xC4') + "  " + std::string(8, '\xC4');
  // The header still holds the run's header lines, more than its size, so
  // the first (or, after a long title, the second) of these lines empties it.
  AreaAddLine(AREA_HEADER, "\x1C ");
  AreaAddLine(AREA_HEADER, " ");
  AreaAddLine(AREA_HEADER, "INDEX                                   PAGE  HELP NBR");
  AreaAddLine(AREA_HEADER, rule.c_str());
}

}  // namespace

void TopicBegin(const char* line) {
  if (std::strlen(line) < 4 || std::strchr(line, ',') == nullptr) return;

  int16_t helpNumber = HelpNumberOf(line);
  char name[TOPIC_NAME_MAX + 1];
  NameOf(line, name);

  auto* entry = static_cast<TopicEntry*>(std::calloc(1, sizeof(TopicEntry)));
  if (entry == nullptr) FatalExit("Failed to allocate memory for index name");
  // The page before the title is added: a title that opens a new page
  // still names the page before it.
  entry->page = printerState.pageNumber;
  std::memcpy(entry->name, name, sizeof name);
  entry->helpNumber = helpNumber;
  if (topicIndexTail == nullptr) {
    topicIndex = entry;
  } else {
    topicIndexTail->next = entry;
  }
  topicIndexTail = entry;

  // The title: the name, two blanks and the help number in parentheses,
  // then one empty line.
  AreaAddText(AREA_BODY, name);
  AreaAddText(AREA_BODY, "  (");
  AddNumberField(helpNumber);
  AreaAddText(AREA_BODY, ")");
  BodyNewLines(2);

  // The identifier line; blanks of the name become underscores, nothing
  // else changes. The include writer ends every LF, the name's own
  // included, with CR LF.
  char identifier[TOPIC_NAME_MAX + 1];
  std::memcpy(identifier, name, sizeof name);
  StrReplaceChar(identifier, ' ', '_');
  char field[NUMBER_FIELD + 1];
  DosTextWriter& include = runContext.includeFile;
  include.Write("#define H_");
  include.Write(identifier);
  include.Write(" ");
  include.Write(FormatNumberField(helpNumber, NUMBER_FIELD, field));
  include.Write("\n");
  if (includeWriteError == 0 && include.Failed()) includeWriteError = errno;
}

void IndexSort() {
  size_t n = 0;
  for (const TopicEntry* entry = topicIndex; entry != nullptr; entry = entry->next) ++n;
  if (n < 2) return;
  std::vector<uint32_t> order;
  {
    std::vector<const char*> names;
    names.reserve(n);
    for (const TopicEntry* entry = topicIndex; entry != nullptr; entry = entry->next) {
      names.push_back(entry->name);
    }
    order = IndexSortOrder(names);
  }
  std::vector<TopicEntry*> entries;
  entries.reserve(n);
  for (TopicEntry* entry = topicIndex; entry != nullptr; entry = entry->next) {
    entries.push_back(entry);
  }
  // Place s takes the contents of entry order[s]; each cycle of the
  // permutation is followed once, as the exchanges would leave it. The
  // links stay.
  constexpr uint32_t PLACED = UINT32_MAX;
  for (uint32_t start = 0; start < n; ++start) {
    if (order[start] == start || order[start] == PLACED) continue;
    TopicEntry saved = *entries[start];
    uint32_t place = start;
    while (order[place] != start) {
      const uint32_t from = order[place];
      CopyContents(entries[place], entries[from]);
      order[place] = PLACED;
      place = from;
    }
    CopyContents(entries[place], &saved);
    order[place] = PLACED;
  }
}

void IndexSortLiteral(TopicEntry* head) {
  for (TopicEntry* p = head; p != nullptr; p = p->next) {
    for (TopicEntry* q = p->next; q != nullptr; q = q->next) {
      if (std::strcmp(p->name, q->name) > 0) ExchangeContents(p, q);
    }
  }
}

void IndexPrint() {
  runContext.helpFile.Close();
  const bool failedBefore = runContext.includeFile.Failed();
  if (!runContext.includeFile.Close()) {
    FileErrorExit("Error writing", runContext.includeName,
                  failedBefore && includeWriteError != 0 ? includeWriteError : errno);
  }

  // The index begins on a page of its own.
  PagePrint();
  IndexSort();
  AddIndexHeader();
  FooterClear();  // the index pages carry no page number

  for (const TopicEntry* entry = topicIndex; entry != nullptr; entry = entry->next) {
    AreaAddText(AREA_BODY, entry->name);
    BodyTabTo(INDEX_PAGE_COLUMN);
    AddNumberField(entry->page);
    BodyTabTo(INDEX_HELP_COLUMN);
    AddNumberField(entry->helpNumber);
    BodyNewLines(1);
  }
  PagePrint();
}

void TopicIndexFree() {
  TopicEntry* entry = topicIndex;
  while (entry != nullptr) {
    TopicEntry* next = entry->next;
    std::free(entry);
    entry = next;
  }
  topicIndex = nullptr;
  topicIndexTail = nullptr;
  includeWriteError = 0;
}
