#include "print/device_output.h"

#include <cstring>

#include "platform/byte_scan.h"
#include "print/area.h"
#include "print/definition.h"
#include "print/output.h"
#include "print/plain_lines.h"
#include "print/printer_state.h"

namespace {
// A stored length outside 0-32 never reaches here: the loader rejects it.
void OutputSequence(int16_t length, const uint8_t* bytes) {
  OutputBytes(bytes, static_cast<size_t>(length));
}

// A body line is written: it counts, and gets its CR LF unless it is the
// page's pageLength-th line.
void BodyLineEnd() {
  ++printerState.printedLines;
  if (printerState.printedLines != printerState.pageLength) OutputLineEnd();
}

}  // namespace

void SendControl(uint8_t code) {
  PrinterState& s = printerState;
  if (s.isDevice == 0 || code >= 0x20 || s.controlMap[code] == 0) {
    OutputByte(code);
    return;
  }
  const int entry = s.controlMap[code];
  const CodePair& pair = printerDefinition.codePairs[entry - 1];
  uint8_t& on = s.attributeOn[entry - 1];
  if (on == 0) {
    OutputSequence(pair.onLength, pair.onBytes);
    on = 1;
  } else {
    OutputSequence(pair.offLength, pair.offBytes);
    on = 0;
  }
  // Initialising is never left on: it sends its on-sequence every time.
  if (code == CTL_INIT) on = 0;
}

void EmitBodyLine(const char* text) {
  EmitBodyBytes(text, text != nullptr ? std::strlen(text) : 0);
}

void EmitBodyNode(const LineNode* line) {
  if (line->controls) {
    EmitBodyBytes(line->text, line->bytes);
    return;
  }
  // No control code to translate: the text as it is, without its line feed
  // (an empty line has no text and 0 bytes).
  size_t n = line->bytes;
  if (n != 0 && line->text[n - 1] == '\n') --n;
  if (n != 0) OutputBytes(line->text, n);
  BodyLineEnd();
}

void EmitBodyLineEnds(int16_t n) {
  for (int16_t i = 0; i < n; ++i) BodyLineEnd();
}

void EmitBodyNodes() {
  for (const LineNode* line = AreaFirstListLine(AREA_BODY); line != nullptr; line = line->next) {
    EmitBodyNode(line);
  }
  // The plain lines, which follow the list, as EmitBodyNode writes them:
  // all at once when none of them is the page's pageLength-th line; then
  // their empty current line.
  const size_t lines = PlainLineCount();
  if (lines == 0) return;
  PrinterState& s = printerState;
  const int64_t before = s.printedLines;
  const auto written = static_cast<int64_t>(lines);
  if (before >= s.pageLength || before + written < s.pageLength) {
    size_t size;
    const char* bytes = PlainBytes(&size);
    OutputBytes(bytes, size);
    s.printedLines = static_cast<int16_t>(before + written);
  } else {
    for (size_t i = 0; i < lines; ++i) {
      size_t size;
      const char* bytes = PlainLineBytes(i, &size);
      if (size != 0) OutputBytes(bytes, size);
      BodyLineEnd();
    }
  }
  BodyLineEnd();  // the empty current line
}

void EmitBodyBytes(const char* text, size_t n) {
  // The line feed that ends most lines is skipped like any other.
  if (n != 0 && text[n - 1] == '\n') --n;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + n;
  while (p < end) {
    // Printable bytes (0x20 to 0xFF) go out as one run.
    const size_t run = FindControlByte(p, static_cast<size_t>(end - p));
    OutputBytes(p, run);
    p += run;
    if (p == end) break;
    if (*p != '\r' && *p != '\n') SendControl(*p);
    ++p;
  }
  BodyLineEnd();
}
