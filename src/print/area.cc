#include "print/area.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/byte_scan.h"
#include "print/print_fail.h"
#include "print/printer_state.h"

namespace {

// An area's anchor and line count; anchor null for an unknown area or
// before the areas exist.
struct AreaSlot {
  AreaAnchor* anchor;
  int16_t* count;
};

// The slot as it stands: the body's plain lines (below) are not lines of
// its list.
AreaSlot RawSlotOf(int area) {
  AreaTable* table = printerState.areas;
  if (table == nullptr) return {nullptr, nullptr};
  switch (area) {
    case AREA_HEADER:
      return {&table->header, &printerState.headerCount};
    case AREA_BODY:
      return {&table->body, &printerState.bodyCount};
    case AREA_FOOTER:
      return {&table->footer, &printerState.footerCount};
    default:
      return {nullptr, nullptr};
  }
}

// The body's plain lines. Most body lines are plain (no control code but a
// final LF) and are added left-justified behind an empty current line.
// They are kept as the bytes they are written as, one after another in one
// block with CR LF after each, and a record each; an empty current line
// follows them. The count of the body includes them. Any other operation on
// the body first turns them into lines of its list (PlainLinesToList), so
// that the list reads as if they had been lines all along; page printing
// writes them from the block.
// The records: plainLineCount of them, in a block with room for plainLineRoom.
PlainLine* plainLines = nullptr;
size_t plainLineCount = 0;
size_t plainLineRoom = 0;

// Room for count more records; they are not counted.
PlainLine* PlainRecords(size_t count) {
  if (plainLineRoom - plainLineCount < count) {
    plainLineRoom = plainLineRoom != 0 ? 2 * plainLineRoom : 256;
    plainLines =
        static_cast<PlainLine*>(PrinterRealloc(plainLines, plainLineRoom * sizeof(PlainLine)));
  }
  return plainLines + plainLineCount;
}
// The written bytes: plainSize of them in a block of plainCapacity.
char* plainBytes = nullptr;
size_t plainSize = 0;
size_t plainCapacity = 0;

void PlainLinesToList();

// The slot of an area, the body's plain lines made lines of its list.
AreaSlot SlotOf(int area) {
  if (area == AREA_BODY && plainLineCount != 0) PlainLinesToList();
  return RawSlotOf(area);
}

AreaAnchor* AnchorOf(int area) {
  return SlotOf(area).anchor;
}

uint16_t LineWidth() {
  return static_cast<uint16_t>(printerState.lineWidth);
}

// The lines of cleared areas, linked through next, waiting to be reused
// with their storage (they are emptied when taken). There are never more
// than the areas held at once.
LineNode* freeLines = nullptr;

// A stored text begins this many bytes into its line's storage, so that a
// left margin up to this wide is put in front of it without moving it.
constexpr size_t HEADROOM = 16;

// Makes the line's storage hold at least size bytes from where its text
// begins (HEADROOM for a line without text), keeping its contents.
void Reserve(LineNode* line, size_t size) {
  const size_t offset =
      line->text != nullptr ? static_cast<size_t>(line->text - line->storage) : HEADROOM;
  if (line->capacity >= offset + size) return;
  size_t capacity = line->capacity != 0 ? line->capacity : 128;
  while (capacity < offset + size) capacity *= 2;
  line->storage = static_cast<char*>(PrinterRealloc(line->storage, capacity));
  line->capacity = capacity;
  if (line->text != nullptr) line->text = line->storage + offset;
}

// Copies a text of n bytes and a NUL behind it; true when a byte other than
// a line feed at its end is below 0x20.
bool CopyText(char* stored, const char* text, size_t n) {
  const bool lineEnd = n != 0 && text[n - 1] == '\n';
  const size_t upTo = lineEnd ? n - 1 : n;
  const bool controls = CopyNotingControl(stored, text, upTo);
  if (lineEnd) stored[upTo] = '\n';
  stored[n] = '\0';
  return controls;
}

// Stores the first lineWidth - 1 bytes of text and the truncation marker;
// the line's length becomes lineWidth.
void StoreCut(LineNode* line, const char* text, size_t n) {
  const uint16_t width = LineWidth();
  const size_t keep = width == 0 ? 0 : width - 1u;
  printerState.textBytesCut += n - keep;
  line->markerEnds = true;
  Reserve(line, keep + 2);
  char* stored = line->storage + HEADROOM;
  line->controls = CopyNotingControl(stored, text, keep);
  stored[keep] = TRUNCATION_MARKER;
  stored[keep + 1] = '\0';
  line->text = stored;
  line->length = width;
  line->bytes = static_cast<uint16_t>(keep + 1);
}

// Stores a copy of the n bytes of text.
void StoreCopy(LineNode* line, const char* text, size_t n) {
  Reserve(line, n + 1);
  char* stored = line->storage + HEADROOM;
  line->controls = CopyText(stored, text, n);
  line->text = stored;
  line->length = static_cast<uint16_t>(n);
  line->bytes = static_cast<uint16_t>(n);
  line->markerEnds = false;
}

// How many bytes of a text JustifyLeft keeps behind the margin: at most
// width - margin, counted in bytes, control codes included.
size_t LeftKept(uint16_t width, uint16_t margin, size_t textLength) {
  const size_t limit = width > margin ? width - margin : 0;
  return textLength < limit ? textLength : limit;
}

// The buffer the justification routines write into; it then changes places
// with the line's own.
char* justifyBuffer = nullptr;
size_t justifyCapacity = 0;

char* JustifyBuffer(size_t size) {
  if (justifyCapacity < size) {
    justifyBuffer = static_cast<char*>(PrinterRealloc(justifyBuffer, size));
    justifyCapacity = size;
  }
  return justifyBuffer;
}

}  // namespace

void AreaGet(int area, LineNode** last, LineNode** first) {
  const AreaAnchor* anchor = AnchorOf(area);
  *last = anchor != nullptr ? anchor->last : nullptr;
  *first = anchor != nullptr ? anchor->first : nullptr;
}

void AreaSet(int area, LineNode* last, LineNode* first) {
  AreaAnchor* anchor = AnchorOf(area);
  if (anchor == nullptr) return;
  anchor->last = last;
  anchor->first = first;
  int16_t* count = SlotOf(area).count;
  if (last != nullptr && first != nullptr) {
    ++*count;
  } else {
    *count = 0;
  }
}

namespace {

// Links a line (a kept one when there is one) in at the end or the front.
void NewLineIn(AreaSlot slot, int position) {
  AreaAnchor* anchor = slot.anchor;
  LineNode* line = freeLines;
  if (line != nullptr) {
    // A kept line keeps only its storage.
    freeLines = line->next;
    line->length = 0;
    line->text = nullptr;
    line->next = nullptr;
    line->prev = nullptr;
    line->markerEnds = false;
    line->bytes = 0;
    line->controls = false;
  } else {
    line = static_cast<LineNode*>(PrinterAllocZero(sizeof(LineNode)));
  }
  if (position == AT_END) {
    line->prev = anchor->last;
    if (anchor->last == nullptr) {
      anchor->first = line;
    } else {
      anchor->last->next = line;
    }
    anchor->last = line;
  } else {
    line->next = anchor->first;
    if (anchor->first == nullptr) {
      anchor->last = line;
    } else {
      anchor->first->prev = line;
    }
    anchor->first = line;
  }
  // As AreaSet counts it: both links are present now.
  ++*slot.count;
}

}  // namespace

void AreaNewLine(int area, int position) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor == nullptr || (position != AT_END && position != AT_FRONT)) return;
  NewLineIn(slot, position);
}

void AreaClear(int area) {
  AreaAnchor* anchor = RawSlotOf(area).anchor;
  if (anchor != nullptr && area == AREA_BODY && plainLineCount != 0) {
    plainLineCount = 0;
    plainSize = 0;
    printerState.bodyCount = 0;
  }
  if (anchor == nullptr || anchor->first == nullptr) return;
  // The whole list goes onto the kept lines at once; a line is emptied
  // when it is taken again.
  anchor->last->next = freeLines;
  freeLines = anchor->first;
  AreaSet(area, nullptr, nullptr);
}

void AreaPoolRelease() {
  while (freeLines != nullptr) {
    LineNode* next = freeLines->next;
    std::free(freeLines->storage);
    std::free(freeLines);
    freeLines = next;
  }
  std::free(justifyBuffer);
  justifyBuffer = nullptr;
  justifyCapacity = 0;
  std::free(plainLines);
  plainLines = nullptr;
  plainLineCount = plainLineRoom = 0;
  std::free(plainBytes);
  plainBytes = nullptr;
  plainSize = plainCapacity = 0;
}

void AreaAppendText(int area, const char* text) {
  AreaAppendBytes(area, text, std::strlen(text));
}

namespace {

void AppendIn(AreaSlot slot, const char* text, size_t n) {
  if (n == 0) return;
  LineNode* line = slot.anchor->last;
  // The current line's length and the text's, counted in 16 bits.
  if (line == nullptr || static_cast<uint16_t>(line->length + n) >= LineWidth()) {
    NewLineIn(slot, AT_END);
    line = slot.anchor->last;
  }
  if (line->text == nullptr) {
    if (n > LineWidth()) {
      StoreCut(line, text, n);
    } else {
      StoreCopy(line, text, n);
    }
    return;
  }
  Reserve(line, line->length + n + 1);
  // A line feed that ended the text is inside it now.
  const bool endedLine = line->length != 0 && line->text[line->length - 1] == '\n';
  line->controls |= CopyText(line->text + line->length, text, n) || endedLine;
  line->length = static_cast<uint16_t>(line->length + n);
  line->bytes = line->length;
}

void JustifyIn(AreaSlot slot, JustifyFn routine);

}  // namespace

void AreaAppendBytes(int area, const char* text, size_t n) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor != nullptr) AppendIn(slot, text, n);
}

namespace {

void AppendJustifiedIn(AreaSlot slot, const char* text, size_t n, JustifyFn routine) {
  AppendIn(slot, text, n);
  JustifyIn(slot, routine);
  NewLineIn(slot, AT_END);
}

}  // namespace

void AreaAppendJustified(int area, const char* text, size_t n, JustifyFn routine) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor != nullptr) AppendJustifiedIn(slot, text, n, routine);
}

namespace {

// Room for size more written bytes behind the others.
char* PlainRoom(size_t size) {
  if (plainCapacity - plainSize < size) {
    size_t capacity = plainCapacity != 0 ? plainCapacity : 8192;
    while (capacity - plainSize < size) capacity *= 2;
    plainBytes = static_cast<char*>(PrinterRealloc(plainBytes, capacity));
    plainCapacity = capacity;
  }
  return plainBytes + plainSize;
}

// What the next plain line is added to, as the body stands: a run of its
// own; its text gets an empty line in front of it from longFrom bytes on.
BodyPlainRun RunHere(size_t longFrom) {
  BodyPlainRun run{};
  run.longFrom = longFrom;
  run.bytes = plainBytes;
  run.size = plainSize;
  run.records = plainLines;
  run.count = plainLineCount;
  run.width = LineWidth();
  run.margin = static_cast<uint16_t>(printerState.leftMargin);
  run.room = run.width > run.margin ? run.width - run.margin : 0;  // what JustifyLeft keeps
  return run;
}

void RunCommit(const BodyPlainRun& run) {
  plainSize = run.size;
  plainLineCount = run.count;
  printerState.bodyCount = static_cast<int16_t>(printerState.bodyCount + run.lines);
  printerState.textBytesCut += run.cut;
}

// Bytes of the plain lines' block that a text of at most n bytes may take,
// its margin, an empty line in front of it and its CR LF included.
size_t PlainRoomSize(uint16_t margin, size_t n) {
  return (margin > 30 ? margin + 2u : 32u) + n + 2;
}

// The margin's blanks where a line begins at out and two bytes further on,
// behind an empty line's CR LF; 32 go in at once. Returns where the text
// goes.
char* PlainMargin(char* out, uint16_t margin) {
  if (margin <= 30) {
    std::memcpy(out, "                                ", 32);
  } else {
    std::memset(out, ' ', margin + 2u);
  }
  return out + margin;
}

// What StoreCut or StoreCopy and then the left justification (JustifyIn
// with JustifyLeft) make of a plain text on an empty line, as a plain line
// added to the run. A text of longFrom bytes or more gets an empty line in
// front of it, whose CR LF takes the first two bytes behind the written
// ones. The line's margin and the text's n bytes stand behind them
// (PlainMargin). Returns the bytes the line lost. Written so that the
// compiler need not branch on the text: a manual's lines are cut or not at
// random.
[[gnu::always_inline]] inline uint64_t PlainTextStore(BodyPlainRun& run, size_t n) {
  const bool emptyBefore = n >= run.longFrom;
  const size_t width = run.width;
  const size_t margin = run.margin;
  const size_t at = run.size + (emptyBefore ? 2 : 0);
  char* out = run.bytes + at;
  // A text longer than the line keeps its first width - 1 bytes and the
  // marker, as StoreCut stores them; JustifyLeft then keeps room bytes.
  const bool cut = n > width;
  const size_t textKept = width == 0 ? 0 : width - 1u;
  const size_t stored = cut ? textKept + 1 : n;
  const size_t kept = stored < run.room ? stored : run.room;
  // The marker stays when the whole stored text does; an LF that ends a
  // whole text is kept (it is not written).
  const bool marker = cut && kept == stored;
  const bool lineFeed = !cut && kept == n && out[margin + n - 1] == '\n';
  const size_t copied = kept - (marker || lineFeed ? 1 : 0);
  // What the line lost: the bytes JustifyLeft dropped, and for a cut text
  // the ones StoreCut dropped; its marker is not the text's.
  const uint64_t lost = n - kept + (marker ? 1 : 0);
  // The empty line's CR LF, written in place only when there is one.
  char unused[2];
  char* emptyLine = emptyBefore ? run.bytes + run.size : unused;
  emptyLine[0] = '\r';
  emptyLine[1] = '\n';
  // The margin, the text, the marker and CR LF; the LF that may end the text
  // is not written.
  out[margin + copied] = marker ? TRUNCATION_MARKER : '\r';
  const size_t written = margin + copied + (marker ? 1 : 0);
  out[written] = '\r';
  out[written + 1] = '\n';
  PlainLine* record = run.records + run.count;
  record[0] = {static_cast<uint32_t>(run.size), 0, 0, false, false, false};
  record += emptyBefore ? 1 : 0;
  record[0] = {static_cast<uint32_t>(at),
               static_cast<uint16_t>(written),
               static_cast<uint16_t>(cut ? width : n),
               true,
               lineFeed,
               cut};
  const int added = emptyBefore ? 2 : 1;
  run.count += added;
  run.lines += added;
  run.size = at + written + 2;
  run.cut += lost;
  return lost;
}

void PlainLinesToList() {
  const AreaSlot slot = RawSlotOf(AREA_BODY);
  // The lines are counted already, their empty current line too.
  const int16_t count = *slot.count;
  for (size_t i = 0; i < plainLineCount; ++i) {
    const PlainLine& plain = plainLines[i];
    NewLineIn(slot, AT_END);
    if (!plain.text) continue;
    LineNode* line = slot.anchor->last;
    const size_t bytes = plain.written + (plain.lineFeed ? 1u : 0u);
    Reserve(line, bytes + 1);
    line->text = line->storage + HEADROOM;
    std::memcpy(line->text, plainBytes + plain.at, plain.written);
    if (plain.lineFeed) line->text[plain.written] = '\n';
    line->text[bytes] = '\0';
    line->length = plain.length;
    line->bytes = static_cast<uint16_t>(bytes);
    line->markerEnds = plain.markerEnds;
  }
  NewLineIn(slot, AT_END);
  *slot.count = count;
  plainLineCount = 0;
  plainSize = 0;
}

// A plain text anywhere else, as AreaAppendJustified stores it. Kept out
// of the plain lines' way.
[[gnu::noinline]] void AppendPlainElsewhere(int area, const char* text, size_t n) {
  AppendJustifiedIn(SlotOf(area), text, n, JustifyLeft);
}

// From how many bytes a text gets an empty line in front of it, on the
// body as it stands: AppendIn's rule for an empty current line (it stays,
// and the text goes onto a new line) where there is one; none on an empty
// body, where AppendIn makes the line that takes the text.
size_t PlainLongFrom(const AreaAnchor* anchor) {
  return plainLineCount != 0 || anchor->last != nullptr ? LineWidth() : SIZE_MAX;
}

// True when the body takes its next line as a plain line: it exists, its
// margin is not negative, and it is empty or ends in an empty current line
// (its plain lines' one, or the list's).
bool BodyTakesPlainLine(const AreaAnchor* anchor) {
  if (anchor == nullptr || printerState.leftMargin < 0) return false;
  return !(plainLineCount == 0 && anchor->last != nullptr && anchor->last->text != nullptr);
}

// BodyPlainTextRoom and BodyPlainTextAdd (area.h), inlined where plain
// lines are added.
[[gnu::always_inline]] inline char* PlainTextRoom(size_t n, size_t* longFrom) {
  const AreaAnchor* anchor = RawSlotOf(AREA_BODY).anchor;
  if (!BodyTakesPlainLine(anchor)) return nullptr;
  *longFrom = PlainLongFrom(anchor);
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  return PlainMargin(PlainRoom(PlainRoomSize(margin, n)), margin);
}

[[gnu::always_inline]] inline void PlainTextAdd(size_t n) {
  const AreaSlot slot = RawSlotOf(AREA_BODY);
  PlainRecords(2);
  BodyPlainRun run = RunHere(PlainLongFrom(slot.anchor));
  // The empty current line behind the text's line is counted already.
  if (plainLineCount == 0) {
    LineNode* empty = slot.anchor->last;
    if (empty != nullptr) {
      // The empty current line of the list becomes the plain lines'.
      slot.anchor->last = empty->prev;
      if (empty->prev == nullptr) {
        slot.anchor->first = nullptr;
      } else {
        empty->prev->next = nullptr;
      }
      empty->next = freeLines;
      freeLines = empty;
    } else {
      run.lines = 1;  // an empty body: the empty current line is new too
    }
  }
  PlainTextStore(run, n);
  RunCommit(run);
}

// Texts a run takes at most: the room for them is made at its beginning.
constexpr size_t RUN_TEXTS = 64;

}  // namespace

char* BodyPlainTextRoom(size_t n, size_t* longFrom) {
  return PlainTextRoom(n, longFrom);
}

char* BodyPlainTextRoomFor(size_t n) {
  size_t longFrom;
  char* to = PlainTextRoom(n, &longFrom);
  return to != nullptr && n >= longFrom ? to + 2 : to;
}

bool BodyPageFull() {
  const PrinterState& s = printerState;
  // Compared unsigned.
  return static_cast<uint16_t>(s.bodyCount) >= static_cast<uint16_t>(s.bodyCapacity);
}

void BodyPlainTextAdd(size_t n) {
  PlainTextAdd(n);
}

namespace {

// True when lines go in behind the body's plain lines (as a run) without
// printing its page: the first of a page may take the list's empty current
// line instead.
inline bool BodyTakesRun() {
  return BodyTakesPlainLine(RawSlotOf(AREA_BODY).anchor) && plainLineCount != 0 && !BodyPageFull();
}

// Lines the page takes before it is full; compared unsigned, as
// BodyPageFull compares them.
inline size_t BodyPageRoom() {
  const PrinterState& s = printerState;
  return static_cast<uint16_t>(s.bodyCapacity) - static_cast<uint16_t>(s.bodyCount);
}

// The bodies of BodyPlainRunBegin and BodyPlainRunAdd, inline: called
// through them, the scanner's plain loop is compiled to about a fifteenth
// fewer instructions than with the two functions written out.
inline bool RunBegin(BodyPlainRun* run) {
  if (!BodyTakesRun()) return false;
  const size_t pageRoom = BodyPageRoom();
  const size_t texts = pageRoom < RUN_TEXTS ? pageRoom : RUN_TEXTS;
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  // One text's room more, for the blanks put in place behind the last.
  PlainRoom((texts + 1) * PlainRoomSize(margin, SPAN_BYTES));
  PlainRecords(2 * texts);
  *run = RunHere(LineWidth());
  run->textsLeft = texts;
  run->pageRoom = static_cast<int>(pageRoom);
  run->place = PlainMargin(run->bytes + run->size, margin);
  return true;
}

inline uint64_t RunAdd(BodyPlainRun* run, size_t n) {
  const uint64_t lost = PlainTextStore(*run, n);
  --run->textsLeft;
  run->place = PlainMargin(run->bytes + run->size, run->margin);
  return lost;
}

}  // namespace

bool BodyPlainRunBegin(BodyPlainRun* run) {
  return RunBegin(run);
}

uint64_t BodyPlainRunAdd(BodyPlainRun* run, size_t n) {
  return RunAdd(run, n);
}

void BodyPlainRunEnd(const BodyPlainRun& run) {
  RunCommit(run);
}

namespace {

// What a blank line becomes behind plain lines, for the line width and
// margin it was made for: the bytes and the record a run of one stores for
// BLANK_LINE_TEXT, and the bytes it loses. Made once a layout, by the run's
// own store.
struct BlankLine {
  bool made = false;
  uint16_t width = 0;
  uint16_t margin = 0;
  std::string bytes;  // size of them, and more up to 32
  size_t size = 0;
  PlainLine record{};
  int lines = 0;
  uint64_t lost = 0;
};
BlankLine blankLine;

const BlankLine& BlankLineHere() {
  BlankLine& blank = blankLine;
  const uint16_t width = LineWidth();
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  if (blank.made && blank.width == width && blank.margin == margin) return blank;
  // A run on a block of the blank line's own, as BodyPlainRunBegin makes it.
  blank.bytes.assign(PlainRoomSize(margin, sizeof BLANK_LINE_TEXT - 1), ' ');
  PlainLine records[2];
  BodyPlainRun run = RunHere(width);
  run.bytes = blank.bytes.data();
  run.size = 0;
  run.records = records;
  run.count = 0;
  char* place = PlainMargin(run.bytes, margin);
  std::memcpy(sizeof BLANK_LINE_TEXT - 1 >= run.longFrom ? place + 2 : place, BLANK_LINE_TEXT,
              sizeof BLANK_LINE_TEXT - 1);
  blank.lost = PlainTextStore(run, sizeof BLANK_LINE_TEXT - 1);
  // The 32 bytes taken at once (BodyBlankLines) are all there.
  blank.bytes.resize(run.size < 32 ? 32 : run.size);
  blank.size = run.size;
  blank.record = records[run.count - 1];
  blank.lines = run.lines;
  blank.width = width;
  blank.margin = margin;
  blank.made = true;
  return blank;
}

}  // namespace

size_t BodyBlankLines(size_t count) {
  PrinterState& s = printerState;
  if (count == 0 || !BodyTakesRun()) return 0;
  const BlankLine& blank = BlankLineHere();
  // A line too narrow for the line feed gets an empty line in front of it:
  // two lines, which the run's own way adds.
  if (blank.lines != 1) return 0;
  const size_t pageRoom = BodyPageRoom();
  const size_t times = count < pageRoom ? count : pageRoom;
  const size_t size = blank.size;
  // The bytes of a line with a margin of up to 30 go in as 32 at once.
  char* out = PlainRoom(times * size + 32);
  PlainLine* records = PlainRecords(times);
  const char* bytes = blank.bytes.data();
  for (size_t i = 0; i < times; ++i) {
    if (size <= 32) {
      std::memcpy(out + i * size, bytes, 32);
    } else {
      std::memcpy(out + i * size, bytes, size);
    }
    records[i] = blank.record;
    records[i].at = static_cast<uint32_t>(plainSize + i * size);
  }
  plainSize += times * size;
  plainLineCount += times;
  s.textBytesCut += times * blank.lost;
  s.bodyCount = static_cast<int16_t>(s.bodyCount + times);
  return times;
}

void AreaAppendPlainLine(int area, const char* text, size_t n) {
  if (area == AREA_BODY && n != 0) {
    if (char* to = BodyPlainTextRoomFor(n)) {
      std::memcpy(to, text, n);
      PlainTextAdd(n);
      return;
    }
  }
  if (RawSlotOf(area).anchor == nullptr) return;
  AppendPlainElsewhere(area, text, n);
}

const char* AreaPlainBytes(size_t* size) {
  *size = plainSize;
  return plainBytes;
}

size_t AreaPlainLineCount() {
  return plainLineCount == 0 ? 0 : plainLineCount + 1;
}

const char* AreaPlainLine(size_t i, size_t* written) {
  if (i >= plainLineCount) {
    *written = 0;
    return nullptr;
  }
  *written = plainLines[i].written;
  return plainBytes + plainLines[i].at;
}

const LineNode* AreaFirstListLine(int area) {
  const AreaAnchor* anchor = RawSlotOf(area).anchor;
  return anchor != nullptr ? anchor->first : nullptr;
}

void AreaInsertLine(int area, const char* text) {
  if (AnchorOf(area) == nullptr) return;
  const size_t n = std::strlen(text);
  if (n == 0) return;
  AreaNewLine(area, AT_FRONT);
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  // Cut at n >= lineWidth, one byte earlier than AreaAppendText.
  if (n + 1 > LineWidth()) {
    StoreCut(line, text, n);
  } else {
    StoreCopy(line, text, n);
  }
}

void AreaForEach(int area, void (*routine)(const char* text)) {
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  while (line != nullptr) {
    routine(line->text);
    line = line->next;
  }
}

namespace {

void JustifyIn(AreaSlot slot, JustifyFn routine) {
  LineNode* line = slot.anchor->last;
  if (line == nullptr || line->text == nullptr) return;
  const size_t textLength = line->bytes;
  const uint16_t width = LineWidth();
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  if (routine == JustifyLeft) {
    // The text JustifyLeft drops is counted (a truncation marker among it
    // is not text).
    const size_t kept = LeftKept(width, margin, textLength);
    if (kept < textLength) {
      printerState.textBytesCut += textLength - kept - (line->markerEnds ? 1 : 0);
    }
    // The margin goes into the room in front of the text, which stays
    // where it is: the bytes JustifyLeft writes, without a copy.
    if (static_cast<size_t>(line->text - line->storage) >= (margin + 7u) / 8 * 8) {
      // Eight blanks at a time, ending where the text begins.
      for (size_t done = 0; done < margin; done += 8) {
        std::memcpy(line->text - done - 8, "        ", 8);
      }
      line->text -= margin;
      line->text[margin + kept] = '\0';
      line->bytes = static_cast<uint16_t>(margin + kept);
      return;
    }
  }
  const auto pageWidth = static_cast<uint16_t>(printerState.pageWidth);
  // Room for the widest result any routine can write: the margin or the
  // right-justification blanks (at most the width) ahead of the whole text.
  const size_t room = (width > pageWidth ? width : pageWidth) + margin + textLength + 1;
  routine(width, line->text, JustifyBuffer(room));
  // The justified text becomes the line's; its old buffer is the next
  // justification's.
  std::swap(line->storage, justifyBuffer);
  std::swap(line->capacity, justifyCapacity);
  line->text = line->storage;
  line->bytes = static_cast<uint16_t>(std::strlen(line->text));
}

}  // namespace

void AreaJustify(int area, JustifyFn routine) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor != nullptr) JustifyIn(slot, routine);
}

char* JustifyLeft(uint16_t width, const char* source, char* destination) {
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  std::memset(destination, ' ', margin);
  // The limit counts bytes, control codes included; the rest is dropped.
  const size_t limit = LeftKept(width, margin, SIZE_MAX);
  const void* end = std::memchr(source, '\0', limit);
  const size_t n =
      end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - source) : limit;
  std::memcpy(destination + margin, source, n);
  destination[margin + n] = '\0';
  return destination;
}

char* JustifyRight(uint16_t width, const char* source, char* destination) {
  const int pad = static_cast<int>(width) - VisibleLength(source);
  const size_t blanks = pad > 0 ? static_cast<size_t>(pad) : 0;
  std::memset(destination, ' ', blanks);
  std::strcpy(destination + blanks, source);
  return destination;
}

char* JustifyCentre(uint16_t width, const char* source, char* destination) {
  const auto d = static_cast<int16_t>(width - VisibleLength(source));
  const int h = d / 2;  // toward zero: an odd extra blank goes to the left
  return JustifyRight(static_cast<uint16_t>(width - h), source, destination);
}

uint16_t VisibleLength(const char* text) {
  uint16_t count = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p >= 0x20) ++count;
  }
  return count;
}

void HeaderClear() {
  AreaClear(AREA_HEADER);
}
void BodyClear() {
  AreaClear(AREA_BODY);
}
void FooterClear() {
  AreaClear(AREA_FOOTER);
}
