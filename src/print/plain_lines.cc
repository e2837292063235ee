#include "print/plain_lines.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "print/print_fail.h"
#include "print/printer_state.h"

namespace {

// The plain records: recordCount of them, in a block with room for
// recordRoom.
PlainRecord* records = nullptr;
size_t recordCount = 0;
size_t recordRoom = 0;

// The plain bytes: byteCount of them, in a block of byteRoom.
char* bytes = nullptr;
size_t byteCount = 0;
size_t byteRoom = 0;

// Room for count more plain records; they are not counted.
PlainRecord* RecordRoom(size_t count) {
  if (recordRoom - recordCount < count) {
    size_t room = recordRoom != 0 ? recordRoom : 256;
    while (room - recordCount < count) room *= 2;
    records = static_cast<PlainRecord*>(PrinterRealloc(records, room * sizeof(PlainRecord)));
    recordRoom = room;
  }
  return records + recordCount;
}

// Room for size more plain bytes behind the others.
char* ByteRoom(size_t size) {
  if (byteRoom - byteCount < size) {
    size_t room = byteRoom != 0 ? byteRoom : 8192;
    while (room - byteCount < size) room *= 2;
    bytes = static_cast<char*>(PrinterRealloc(bytes, room));
    byteRoom = room;
  }
  return bytes + byteCount;
}

// Plain bytes that a line of at most n bytes may take: its margin, an empty
// line in front of it and its CR LF included.
size_t LineRoom(uint16_t margin, size_t n) {
  return (margin > 30 ? margin + 2u : 32u) + n + 2;
}

// The margin's blanks where a line begins at out and two bytes further on,
// behind an empty line's CR LF; 32 go in at once. Returns where the text
// goes.
char* MarginWrite(char* out, uint16_t margin) {
  if (margin <= 30) {
    std::memcpy(out, "                                ", 32);
  } else {
    std::memset(out, ' ', margin + 2u);
  }
  return out + margin;
}

// A plain run that begins where the plain lines end, as the body stands; a
// line gets an empty line in front of it from longFrom bytes on.
PlainRun RunHere(size_t longFrom) {
  PlainRun run{};
  run.longFrom = longFrom;
  run.bytes = bytes;
  run.size = byteCount;
  run.records = records;
  run.count = recordCount;
  run.width = ListLineWidth();
  run.margin = static_cast<uint16_t>(printerState.leftMargin);
  run.room = run.width > run.margin ? run.width - run.margin : 0;  // what JustifyLeft keeps
  return run;
}

void RunCommit(const PlainRun& run) {
  byteCount = run.size;
  recordCount = run.count;
  printerState.bodyCount = static_cast<int16_t>(printerState.bodyCount + run.lines);
  printerState.textBytesCut += run.cut;
}

// What the list makes of a plain line on an empty current line (StoreCut
// or StoreCopy, then JustifyIn with JustifyLeft, area.cc), as a plain line
// added to the run. A line of longFrom bytes or more gets an empty line in
// front of it, whose CR LF takes the first two bytes behind the written
// ones. The line's margin and its n bytes stand behind them (MarginWrite).
// Returns the bytes the line lost. Written so that the compiler need not
// branch on the text: a manual's lines are cut or not at random.
[[gnu::always_inline]] inline uint64_t LineStore(PlainRun& run, size_t n) {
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
  PlainRecord* record = run.records + run.count;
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

// From how many bytes a line gets an empty line in front of it, on the
// body as it stands: the list's rule for an empty current line (it stays,
// and a text that reaches the width goes onto a new line) where there is
// one; none on an empty body, where the list makes the line that takes the
// text.
size_t LongFrom(const AreaAnchor* anchor) {
  return recordCount != 0 || anchor->last != nullptr ? ListLineWidth() : SIZE_MAX;
}

// True when the body takes its next line as a plain line: it exists, its
// margin is not negative, and it is empty or ends in an empty current line
// (its plain lines' one, or the list's).
bool BodyTakesPlainLine(const AreaAnchor* anchor) {
  if (anchor == nullptr || printerState.leftMargin < 0) return false;
  return !(recordCount == 0 && anchor->last != nullptr && anchor->last->text != nullptr);
}

// True when lines go in behind the plain lines as a plain run without
// printing the page: the first of a page may take the list's empty current
// line instead.
inline bool BodyTakesRun() {
  return BodyTakesPlainLine(ListSlotOf(AREA_BODY).anchor) && recordCount != 0 && !BodyPageFull();
}

// Lines the page takes before it is full; compared unsigned, as
// BodyPageFull compares them.
inline size_t BodyPageRoom() {
  const PrinterState& s = printerState;
  return static_cast<uint16_t>(s.bodyCapacity) - static_cast<uint16_t>(s.bodyCount);
}

// Lines a plain run takes at most: the room for them is made at its
// beginning.
constexpr size_t RUN_LINES = 64;

// The bodies of PlainRunBegin and PlainRunAdd, inline: called through
// them, the manual output's loop over plain lines is compiled to about 4 % fewer
// instructions on a manual than with the two functions written out.
inline bool RunBegin(PlainRun* run) {
  if (!BodyTakesRun()) return false;
  const size_t pageRoom = BodyPageRoom();
  const size_t lines = pageRoom < RUN_LINES ? pageRoom : RUN_LINES;
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  // One line's room more, for the blanks put in place behind the last.
  ByteRoom((lines + 1) * LineRoom(margin, SPAN_BYTES));
  RecordRoom(2 * lines);
  *run = RunHere(ListLineWidth());
  run->linesLeft = lines;
  run->pageRoom = static_cast<int>(pageRoom);
  run->place = MarginWrite(run->bytes + run->size, margin);
  return true;
}

inline uint64_t RunAdd(PlainRun* run, size_t n) {
  const uint64_t lost = LineStore(*run, n);
  --run->linesLeft;
  run->place = MarginWrite(run->bytes + run->size, run->margin);
  return lost;
}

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
  PlainRecord record{};
  int lines = 0;
  uint64_t lost = 0;
};
BlankLine blankLine;

const BlankLine& BlankLineHere() {
  BlankLine& blank = blankLine;
  const uint16_t width = ListLineWidth();
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  if (blank.made && blank.width == width && blank.margin == margin) return blank;
  // A run on a block of the blank line's own, as PlainRunBegin makes it.
  blank.bytes.assign(LineRoom(margin, sizeof BLANK_LINE_TEXT - 1), ' ');
  PlainRecord lineRecords[2];
  PlainRun run = RunHere(width);
  run.bytes = blank.bytes.data();
  run.size = 0;
  run.records = lineRecords;
  run.count = 0;
  char* place = MarginWrite(run.bytes, margin);
  std::memcpy(sizeof BLANK_LINE_TEXT - 1 >= run.longFrom ? place + 2 : place, BLANK_LINE_TEXT,
              sizeof BLANK_LINE_TEXT - 1);
  blank.lost = LineStore(run, sizeof BLANK_LINE_TEXT - 1);
  // The 32 bytes taken at once (PlainBlankLinesAdd) are all there.
  blank.bytes.resize(run.size < 32 ? 32 : run.size);
  blank.size = run.size;
  blank.record = lineRecords[run.count - 1];
  blank.lines = run.lines;
  blank.width = width;
  blank.margin = margin;
  blank.made = true;
  return blank;
}

}  // namespace

size_t PlainLineCount() {
  return recordCount;
}

const char* PlainBytes(size_t* size) {
  *size = byteCount;
  return bytes;
}

const char* PlainLineBytes(size_t i, size_t* written) {
  *written = records[i].written;
  return bytes + records[i].at;
}

void PlainLinesToList() {
  const AreaSlot slot = ListSlotOf(AREA_BODY);
  // The lines are counted already, their empty current line too.
  const int16_t count = *slot.count;
  for (size_t i = 0; i < recordCount; ++i) {
    const PlainRecord& plain = records[i];
    ListLineNew(slot, AT_END);
    if (!plain.text) continue;
    LineNode* line = slot.anchor->last;
    const size_t textBytes = plain.written + (plain.lineFeed ? 1u : 0u);
    ListLineReserve(line, textBytes + 1);
    line->text = line->storage + LINE_HEADROOM;
    std::memcpy(line->text, bytes + plain.at, plain.written);
    if (plain.lineFeed) line->text[plain.written] = '\n';
    line->text[textBytes] = '\0';
    line->length = plain.length;
    line->bytes = static_cast<uint16_t>(textBytes);
    line->markerEnds = plain.markerEnds;
  }
  ListLineNew(slot, AT_END);
  *slot.count = count;
  recordCount = 0;
  byteCount = 0;
}

void PlainLinesClear() {
  if (recordCount == 0) return;
  recordCount = 0;
  byteCount = 0;
  printerState.bodyCount = 0;
}

void PlainLinesRelease() {
  std::free(records);
  records = nullptr;
  recordCount = recordRoom = 0;
  std::free(bytes);
  bytes = nullptr;
  byteCount = byteRoom = 0;
}

char* PlainLinePlace(size_t* longFrom) {
  const AreaAnchor* anchor = ListSlotOf(AREA_BODY).anchor;
  if (!BodyTakesPlainLine(anchor)) return nullptr;
  *longFrom = LongFrom(anchor);
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  return MarginWrite(ByteRoom(LineRoom(margin, SPAN_BYTES)), margin);
}

uint64_t PlainLineAdd(size_t n) {
  const AreaSlot slot = ListSlotOf(AREA_BODY);
  RecordRoom(2);
  PlainRun run = RunHere(LongFrom(slot.anchor));
  // The empty current line behind the line is counted already.
  if (recordCount == 0) {
    if (slot.anchor->last != nullptr) {
      // The empty current line of the list becomes the plain lines'.
      ListLastLineKeep(slot);
    } else {
      run.lines = 1;  // an empty body: the empty current line is new too
    }
  }
  const uint64_t lost = LineStore(run, n);
  RunCommit(run);
  return lost;
}

bool PlainRunBegin(PlainRun* run) {
  return RunBegin(run);
}

uint64_t PlainRunAdd(PlainRun* run, size_t n) {
  return RunAdd(run, n);
}

void PlainRunEnd(const PlainRun& run) {
  RunCommit(run);
}

size_t PlainBlankLinesAdd(size_t count) {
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
  char* out = ByteRoom(times * size + 32);
  PlainRecord* added = RecordRoom(times);
  const char* blankBytes = blank.bytes.data();
  for (size_t i = 0; i < times; ++i) {
    if (size <= 32) {
      std::memcpy(out + i * size, blankBytes, 32);
    } else {
      std::memcpy(out + i * size, blankBytes, size);
    }
    added[i] = blank.record;
    added[i].at = static_cast<uint32_t>(byteCount + i * size);
  }
  byteCount += times * size;
  recordCount += times;
  s.textBytesCut += times * blank.lost;
  s.bodyCount = static_cast<int16_t>(s.bodyCount + times);
  return times;
}
