/*
 * Turns a decoded printer definition into source text: a heading of "#" lines, the preamble, then
 * one line per code pair, padded into columns. SectionWrite puts a keyword in front of a byte
 * sequence and leaves the bytes to BytesWrite. Both lengths of each pair must already lie within 0
 * to SEQUENCE_MAX, because they serve as unsigned offsets into the pair's arrays; CommandDump gets
 * this from DefinitionFileLoad.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "prt/definition_source.h"

namespace {

// Bytes as tokens: printable ASCII in quoted runs, control bytes by name,
// the rest in hexadecimal.
std::string BytesWrite(const uint8_t* bytes, size_t count) {
  // The bytes 0x41 0x22 0x7F 0x80 become "A\"" DEL 0x80: the quoted run closes before the first
  // byte that is not printable.
  std::string out;
  bool inQuote = false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0x20 && b <= 0x7E) {
      if (!inQuote) {
        if (!out.empty()) out += ' ';
        out += '"';
        inQuote = true;
      }
      if (b == '"' || b == '\\') out += '\\';
      out += static_cast<char>(b);
      continue;
    }
    if (inQuote) {
      out += '"';
      inQuote = false;
    }
    if (!out.empty()) out += ' ';
    if (b < 0x20) {
      out += CONTROL_NAMES[b];
    } else if (b == 0x7F) {
      out += "DEL";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", b);
      out += hex;
    }
  }
  if (inQuote) out += '"';
  return out;
}

// The length of bytes[0, count) without its trailing zeros.
size_t TrimmedLength(const uint8_t* bytes, size_t count) {
  while (count > 0 && bytes[count - 1] == 0) --count;
  return count;
}

void SectionWrite(std::string* out, const char* word, const uint8_t* bytes, size_t count) {
  *out += ' ';
  *out += word;
  // An empty sequence still leaves its keyword on the line.
  if (count > 0) {
    *out += ' ';
    *out += BytesWrite(bytes, count);
  }
}

}  // namespace

std::string DefinitionSourceWrite(const PrinterDefinition& definition) {
  std::string out =
      "# A printer definition for quillo.\n"
      "# Each entry: its number, a label for the reader, then \"on\" and the bytes\n"
      "# that switch the function on, \"off\" and the bytes that switch it off.\n"
      "# The label names the control code of the help text that reaches the entry.\n";
  out += "preamble";
  // Only zeros at the end are dropped; one between other bytes is written out.
  const size_t preambleLength = TrimmedLength(definition.preamble, PREAMBLE_SIZE);
  if (preambleLength > 0) out += ' ' + BytesWrite(definition.preamble, preambleLength);
  out += '\n';
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    const CodePair& pair = definition.codePairs[n - 1];
    char head[64];
    // Adding 0x40 turns a control code into its caret letter: 0x02 gives ^B.
    std::snprintf(head, sizeof head, "entry %2d %s ^%c", n, DefinitionEntryLabel(n),
                  static_cast<char>(DefinitionEntryCode(n) + 0x40));
    std::string line = head;
    // The max keeps resize from cutting a head that is already longer.
    line.resize(std::max<size_t>(line.size(), 34), ' ');
    const auto onLength = static_cast<size_t>(pair.onLength);
    const auto offLength = static_cast<size_t>(pair.offLength);
    SectionWrite(&line, "on", pair.onBytes, onLength);
    line.resize(std::max<size_t>(line.size(), 34 + 28), ' ');  // lines the offs up
    SectionWrite(&line, "off", pair.offBytes, offLength);
    // Bytes beyond the stated length are kept as their own section, up to the last one that is not
    // zero. With length 2 and the bytes 1B 45 00 07 00, the unused part is 00 07; its leading zero
    // holds the 07 in place.
    const size_t onUnused = TrimmedLength(pair.onBytes + onLength, SEQUENCE_MAX - onLength);
    const size_t offUnused = TrimmedLength(pair.offBytes + offLength, SEQUENCE_MAX - offLength);
    if (onUnused > 0) SectionWrite(&line, "on-unused", pair.onBytes + onLength, onUnused);
    if (offUnused > 0) SectionWrite(&line, "off-unused", pair.offBytes + offLength, offUnused);
    out += line + '\n';
  }
  return out;
}
