#include "prt/definition_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Names of the bytes 0x00 to 0x1F, in order.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

constexpr const char* kEntryLabels[CODE_PAIR_COUNT] = {
    "initialise", "superscript",  "near letter quality", "underline",
    "bold",       "double width", "strikeout",           "italic",
    "6 lpi",      "8 lpi",        "subscript",           "10 cpi",
    "12 cpi",     "17 cpi"};

using Bytes = std::vector<uint8_t>;

struct Token {
  std::string text;  // the bytes of a quoted token, else the word itself
  bool quoted;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits one line into tokens. Returns false with *message set when the
// line holds a bad quoted text.
bool LineTokenize(const std::string& line, std::vector<Token>* tokens, std::string* message) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            *message = i == line.size() ? "backslash at the end of quoted text"
                                        : std::string("unknown escape '\\") + line[i] +
                                              "' in quoted text (only \\\" and \\\\)";
            return false;
          }
          text += line[i++];
        } else {
          text += d;
        }
      }
      if (!closed) {
        *message = "quoted text without its closing quote";
        return false;
      }
      tokens->push_back({text, true});
    } else {
      const size_t start = i;
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '"' && line[i] != '#') ++i;
      tokens->push_back({line.substr(start, i - start), false});
    }
  }
  return true;
}

bool IsDigits(const std::string& s, size_t from, bool hex) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!(c >= '0' && c <= '9') && !(hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) {
      return false;
    }
  }
  return true;
}

// Appends the bytes of one token to *out. Returns false with *message set
// for a token that stands for no byte.
bool TokenBytes(const Token& token, Bytes* out, std::string* message) {
  const std::string& t = token.text;
  if (token.quoted) {
    out->insert(out->end(), t.begin(), t.end());
    return true;
  }
  for (int b = 0; b < 32; ++b) {
    if (t == kControlNames[b]) {
      out->push_back(static_cast<uint8_t>(b));
      return true;
    }
  }
  if (t == "SP") {
    out->push_back(0x20);
    return true;
  }
  if (t == "DEL") {
    out->push_back(0x7F);
    return true;
  }
  const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  if ((hex && IsDigits(t, 2, true)) || (!hex && IsDigits(t, 0, false))) {
    // Leading zeros are allowed; anything beyond a byte is not.
    size_t i = hex ? 2 : 0;
    while (i + 1 < t.size() && t[i] == '0') ++i;
    unsigned long value = 0;
    bool fits = t.size() - i <= 3;
    if (fits) value = std::strtoul(t.c_str() + i, nullptr, hex ? 16 : 10);
    if (!fits || value > 0xFF) {
      *message = "byte value out of range '" + t + "' (0 to 255, 0x00 to 0xFF)";
      return false;
    }
    out->push_back(static_cast<uint8_t>(value));
    return true;
  }
  *message = "unknown token '" + t + "'";
  return false;
}

bool IsWord(const Token& token, const char* word) {
  return !token.quoted && token.text == word;
}

// The sections of an entry line after its label.
enum Section { SECTION_ON, SECTION_OFF, SECTION_ON_UNUSED, SECTION_OFF_UNUSED, SECTION_COUNT };
constexpr const char* kSectionWords[SECTION_COUNT] = {"on", "off", "on-unused", "off-unused"};

int SectionOf(const Token& token) {
  for (int s = 0; s < SECTION_COUNT; ++s) {
    if (IsWord(token, kSectionWords[s])) return s;
  }
  return -1;
}

// Stores a sequence with its unused bytes in a 32-byte field.
void SequenceStore(const Bytes& sequence, const Bytes& unused, int16_t* length, uint8_t* field) {
  std::memset(field, 0, SEQUENCE_MAX);
  *length = static_cast<int16_t>(sequence.size());
  if (!sequence.empty()) std::memcpy(field, sequence.data(), sequence.size());
  if (!unused.empty()) std::memcpy(field + sequence.size(), unused.data(), unused.size());
}

// The entry number that tokens begin with ("entry" and 1 to 14), else 0.
int EntryNumber(const std::vector<Token>& tokens) {
  if (tokens.size() < 2 || !IsWord(tokens[0], "entry")) return 0;
  const Token& number = tokens[1];
  if (number.quoted || !IsDigits(number.text, 0, false) || number.text.size() > 2) return 0;
  const int entry = std::atoi(number.text.c_str());
  return entry >= 1 && entry <= CODE_PAIR_COUNT ? entry : 0;
}

// A faulty line that still names its entry counts as giving it, so that the
// entry is not reported missing as well.
void EntryMarkGiven(const std::vector<Token>& tokens, int lineNumber, int* entryLine) {
  const int entry = EntryNumber(tokens);
  if (entry != 0 && entryLine[entry - 1] == 0) entryLine[entry - 1] = lineNumber;
}

// Parses the tokens of an entry line after "entry". Returns the entry
// number (1 to 14), or 0 with *message set.
int EntryParse(const std::vector<Token>& tokens, CodePair* pair, std::string* message) {
  if (tokens.size() < 2) {
    *message = "entry line without an entry number";
    return 0;
  }
  const int entry = EntryNumber(tokens);
  if (entry == 0) {
    *message = "entry number must be 1 to 14, not '" + tokens[1].text + "'";
    return 0;
  }
  size_t i = 2;
  while (i < tokens.size() && !IsWord(tokens[i], "on")) ++i;
  if (i == tokens.size()) {
    *message = "entry " + std::to_string(entry) + " has no 'on'";
    return 0;
  }
  Bytes sections[SECTION_COUNT];
  bool seen[SECTION_COUNT] = {};
  int section = -1;
  for (; i < tokens.size(); ++i) {
    const int next = SectionOf(tokens[i]);
    if (next >= 0) {
      if (seen[next]) {
        *message = std::string("'") + kSectionWords[next] + "' given twice";
        return 0;
      }
      seen[next] = true;
      section = next;
      continue;
    }
    if (!TokenBytes(tokens[i], &sections[section], message)) return 0;
  }
  const char* sequenceNames[2] = {"on-sequence", "off-sequence"};
  for (int s = 0; s < 2; ++s) {
    const size_t length = sections[s].size();
    const size_t unused = sections[s + 2].size();
    const std::string what = std::string(sequenceNames[s]) + " of entry " + std::to_string(entry);
    if (length > SEQUENCE_MAX) {
      *message = what + " is longer than 32 bytes (" + std::to_string(length) + ")";
      return 0;
    }
    if (length + unused > SEQUENCE_MAX) {
      *message = what + " and its " + kSectionWords[s + 2] + " bytes do not fit in 32 (" +
                 std::to_string(length) + " + " + std::to_string(unused) + ")";
      return 0;
    }
  }
  SequenceStore(sections[SECTION_ON], sections[SECTION_ON_UNUSED], &pair->onLength, pair->onBytes);
  SequenceStore(sections[SECTION_OFF], sections[SECTION_OFF_UNUSED], &pair->offLength,
                pair->offBytes);
  return entry;
}

// Bytes as tokens: printable ASCII in quoted runs, control bytes by name,
// the rest in hexadecimal.
std::string BytesWrite(const uint8_t* bytes, size_t count) {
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
      out += kControlNames[b];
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
  if (count > 0) {
    *out += ' ';
    *out += BytesWrite(bytes, count);
  }
}

}  // namespace

const char* DefinitionEntryLabel(int entry) {
  if (entry < 1 || entry > CODE_PAIR_COUNT) return "";
  return kEntryLabels[entry - 1];
}

bool DefinitionSourceParse(const std::string& text, PrinterDefinition* definition,
                           std::vector<SourceError>* errors) {
  PrinterDefinition parsed;
  std::memset(&parsed, 0, sizeof parsed);
  int entryLine[CODE_PAIR_COUNT] = {};
  int preambleLine = 0;
  const size_t errorsBefore = errors->size();

  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    std::vector<Token> tokens;
    std::string message;
    if (!LineTokenize(line, &tokens, &message)) {
      errors->push_back({lineNumber, message});
      EntryMarkGiven(tokens, lineNumber, entryLine);
      continue;
    }
    if (tokens.empty()) continue;

    if (IsWord(tokens[0], "preamble")) {
      if (preambleLine != 0) {
        errors->push_back({lineNumber, "preamble repeated (first given on line " +
                                           std::to_string(preambleLine) + ")"});
        continue;
      }
      preambleLine = lineNumber;
      Bytes bytes;
      bool good = true;
      for (size_t i = 1; i < tokens.size() && good; ++i) {
        good = TokenBytes(tokens[i], &bytes, &message);
      }
      if (good && bytes.size() > PREAMBLE_SIZE) {
        message = "preamble is longer than 60 bytes (" + std::to_string(bytes.size()) + ")";
        good = false;
      }
      if (!good) {
        errors->push_back({lineNumber, message});
        continue;
      }
      if (!bytes.empty()) std::memcpy(parsed.preamble, bytes.data(), bytes.size());
    } else if (IsWord(tokens[0], "entry")) {
      CodePair pair;
      const int entry = EntryParse(tokens, &pair, &message);
      if (entry == 0) {
        errors->push_back({lineNumber, message});
        EntryMarkGiven(tokens, lineNumber, entryLine);
        continue;
      }
      if (entryLine[entry - 1] != 0) {
        errors->push_back({lineNumber, "entry " + std::to_string(entry) +
                                           " repeated (first given on line " +
                                           std::to_string(entryLine[entry - 1]) + ")"});
        continue;
      }
      entryLine[entry - 1] = lineNumber;
      parsed.codePairs[entry - 1] = pair;
    } else {
      errors->push_back({lineNumber, "unknown keyword '" + tokens[0].text +
                                         "' (a line begins with preamble or entry)"});
    }
  }

  const int lastLine = lineNumber > 0 ? lineNumber : 1;
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    if (entryLine[n - 1] == 0) {
      errors->push_back({lastLine, "missing entry " + std::to_string(n)});
    }
  }
  if (errors->size() != errorsBefore) return false;
  *definition = parsed;
  return true;
}

std::string DefinitionSourceWrite(const PrinterDefinition& definition) {
  std::string out =
      "# A printer definition for quillo.\n"
      "# Each entry: its number, a label for the reader, then \"on\" and the bytes\n"
      "# that switch the function on, \"off\" and the bytes that switch it off.\n"
      "# The label names the control code of the help text that reaches the entry.\n";
  out += "preamble";
  const size_t preambleLength = TrimmedLength(definition.preamble, PREAMBLE_SIZE);
  if (preambleLength > 0) out += ' ' + BytesWrite(definition.preamble, preambleLength);
  out += '\n';
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    const CodePair& pair = definition.codePairs[n - 1];
    char head[64];
    std::snprintf(head, sizeof head, "entry %2d %s ^%c", n, DefinitionEntryLabel(n),
                  static_cast<char>(DefinitionEntryCode(n) + 0x40));
    std::string line = head;
    line.resize(std::max<size_t>(line.size(), 34), ' ');
    const auto onLength = static_cast<size_t>(pair.onLength);
    const auto offLength = static_cast<size_t>(pair.offLength);
    SectionWrite(&line, "on", pair.onBytes, onLength);
    line.resize(std::max<size_t>(line.size(), 34 + 28), ' ');  // lines the offs up
    SectionWrite(&line, "off", pair.offBytes, offLength);
    const size_t onUnused = TrimmedLength(pair.onBytes + onLength, SEQUENCE_MAX - onLength);
    const size_t offUnused = TrimmedLength(pair.offBytes + offLength, SEQUENCE_MAX - offLength);
    if (onUnused > 0) SectionWrite(&line, "on-unused", pair.onBytes + onLength, onUnused);
    if (offUnused > 0) SectionWrite(&line, "off-unused", pair.offBytes + offLength, offUnused);
    out += line + '\n';
  }
  return out;
}
