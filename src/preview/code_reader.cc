#include "preview/code_reader.h"

#include <initializer_list>

namespace {

constexpr uint8_t NUL = 0x00;
constexpr uint8_t HT = 0x09;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t FF = 0x0C;
constexpr uint8_t CR = 0x0D;
constexpr uint8_t ESC = 0x1B;

// The parameter bytes that follow the command byte of an ESC/P or
// Proprinter command: those of the commands the shipped printers know;
// any other command byte stands alone.
int EscpParameterCount(uint8_t command) {
  switch (command) {
    case 't':  // character table
    case 'S':  // superscript or subscript
    case 'x':  // letter quality
    case '-':  // underline
    case 'W':  // double width
    case 'A':  // line spacing in 1/72 inch
    case 'I':  // print quality (Proprinter)
    case '_':  // overscore (Proprinter)
    case '%':  // ESC % G and ESC % H (Proprinter III)
      return 1;
    default:
      return 0;
  }
}

Code Simple(CodeKind kind, uint8_t byte = 0) {
  return Code{kind, byte, 0, false};
}

// The control bytes that stand for themselves in every manual: NUL, HT,
// CR, LF and FF; false for any other byte.
bool PlainControl(uint8_t byte, CodeKind* kind) {
  switch (byte) {
    case NUL:
      *kind = CodeKind::STRAY_NUL;
      return true;
    case CR:
      *kind = CodeKind::CARRIAGE_RETURN;
      return true;
    case HT:
      *kind = CodeKind::TAB;
      return true;
    case LF:
      *kind = CodeKind::LINE_FEED;
      return true;
    case FF:
      *kind = CodeKind::FORM_FEED;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ManualHasBareCodes(const uint8_t* data, size_t size) {
  if (size < 3 || data[0] != 0x12) return false;
  const bool spacing = data[1] == 0x01 || data[1] == 0x0B;
  const bool pitch = data[2] == 0x1C || data[2] == 0x03 || data[2] == 0x06;
  return spacing && pitch;
}

bool DefinitionIsPcl(const PrinterDefinition& definition) {
  const CodePair& initialise = definition.codePairs[ENTRY_INITIALISE - 1];
  return initialise.onLength >= 2 && initialise.onBytes[0] == ESC && initialise.onBytes[1] == 'E';
}

CodeReader::CodeReader(const uint8_t* data, size_t size)
    : data_(data), size_(size), definition_(nullptr) {}

CodeReader::CodeReader(const uint8_t* data, size_t size, const PrinterDefinition* definition)
    : data_(data), size_(size), definition_(definition), pcl_(DefinitionIsPcl(*definition)) {}

void CodeReader::Feed(const uint8_t* data, size_t size) {
  data_ = data;
  size_ = size;
  position_ = 0;
}

Code CodeReader::Next() {
  return definition_ == nullptr ? NextBare() : NextSequence();
}

Code CodeReader::NextBare() {
  while (position_ < size_) {
    const uint8_t byte = data_[position_++];
    if (byte >= 0x20) return Simple(CodeKind::CHARACTER, byte);
    CodeKind kind;
    if (PlainControl(byte, &kind)) return Simple(kind);
    const int entry = CONTROL_MAP[byte];
    if (entry == 0) continue;
    // As printer control switches: on when off, off when on; initialise
    // never stays on.
    bool& on = entryOn_[entry - 1];
    on = !on;
    const bool switchedOn = on;
    if (entry == ENTRY_INITIALISE) on = false;
    return Code{CodeKind::SWITCH, byte, static_cast<uint8_t>(entry), switchedOn};
  }
  return Simple(CodeKind::END);
}

size_t CodeReader::MatchSequence(Code* code) const {
  const size_t left = size_ - position_;
  const uint8_t* here = data_ + position_;
  size_t bestLength = 0;
  bool bestFits = false;
  for (int entry = 1; entry <= CODE_PAIR_COUNT; ++entry) {
    const CodePair& pair = definition_->codePairs[entry - 1];
    for (const bool on : {false, true}) {
      const size_t length = static_cast<size_t>(on ? pair.onLength : pair.offLength);
      const uint8_t* bytes = on ? pair.onBytes : pair.offBytes;
      if (length == 0 || length > left || bytes[0] >= 0x20) continue;
      bool same = true;
      for (size_t i = 0; i < length && same; ++i) same = bytes[i] == here[i];
      if (!same) continue;
      const bool fits = entryOn_[entry - 1] != on;
      // Entries go from 1 up, so on a tie of fit and length a later
      // candidate wins only as an off-sequence over an on-sequence.
      bool better = true;
      if (bestLength == 0) {
        better = true;
      } else if (fits != bestFits) {
        better = fits;
      } else if (length != bestLength) {
        better = length > bestLength;
      } else {
        better = !on && code->on;
      }
      if (better) {
        bestLength = length;
        bestFits = fits;
        *code = Code{CodeKind::SWITCH, here[0], static_cast<uint8_t>(entry), on};
      }
    }
  }
  return bestLength;
}

size_t CodeReader::CommandLength() const {
  const size_t left = size_ - position_;
  const uint8_t* here = data_ + position_;
  if (here[0] != ESC || left == 1 || here[1] < 0x20) return 1;
  if (!pcl_) {
    const size_t length = 2 + static_cast<size_t>(EscpParameterCount(here[1]));
    return length < left ? length : left;
  }
  // PCL: ESC and one character, or a parameterised command (ESC, a
  // character from 0x21 to 0x2F, then a group, values and parameters) that
  // ends with its final character, 0x40 to 0x5E. A control byte ends a
  // broken one before it, so that no line end or form feed is lost.
  if (here[1] < 0x21 || here[1] > 0x2F) return 2;
  size_t length = 2;
  while (length < left && here[length] >= 0x20) {
    const uint8_t byte = here[length++];
    if (byte >= 0x40 && byte <= 0x5E) break;
  }
  return length;
}

Code CodeReader::NextSequence() {
  while (position_ < size_) {
    const uint8_t byte = data_[position_];
    if (byte >= 0x20) {
      ++position_;
      return Simple(CodeKind::CHARACTER, byte);
    }
    Code code;
    const size_t length = MatchSequence(&code);
    if (length > 0) {
      position_ += length;
      entryOn_[code.entry - 1] = code.on && code.entry != ENTRY_INITIALISE;
      return code;
    }
    CodeKind kind;
    if (PlainControl(byte, &kind)) {
      ++position_;
      return Simple(kind);
    }
    position_ += CommandLength();
    ++skippedCommands_;
  }
  return Simple(CodeKind::END);
}
