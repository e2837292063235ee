#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "prt/definition_source.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Token {
  std::string text;  // the bytes of a quoted token, else the word itself
  // Tells data from syntax: a bare on is a keyword, while "on" in quotes is two bytes.
  bool quoted;
};

// CR counts as blank so that lines ending in CR LF parse alike; LF is absent because the parser
// has already cut the text there.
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
            *message = i == line.size()
                           ? "backslash at the end of quoted text"
                           : "unknown escape " + SourceQuoted(std::string("\\") + line[i]) +
                                 " in quoted text (only \\\" and \\\\)";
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
  for (int b = 0; b < CONTROL_NAME_COUNT; ++b) {
    if (t == CONTROL_NAMES[b]) {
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
      *message = "byte value out of range " + SourceQuoted(t) + " (0 to 255, 0x00 to 0xFF)";
      return false;
    }
    out->push_back(static_cast<uint8_t>(value));
    return true;
  }
  *message = "unknown token " + SourceQuoted(t);
  return false;
}

bool IsWord(const Token& token, const char* word) {
  return !token.quoted && token.text == word;
}

// The sections of an entry line after its label.
enum Section { SECTION_ON, SECTION_OFF, SECTION_ON_UNUSED, SECTION_OFF_UNUSED, SECTION_COUNT };
// In the order of Section. Each unused section must stay two places after its sequence, because
// EntryParse reaches it as s + 2.
const char* const SECTION_WORDS[SECTION_COUNT] = {"on", "off", "on-unused", "off-unused"};

int SectionOf(const Token& token) {
  for (int s = 0; s < SECTION_COUNT; ++s) {
    if (IsWord(token, SECTION_WORDS[s])) return s;
  }
  return -1;
}

// Stores a sequence with its unused bytes in a 32-byte field.
void SequenceStore(const Bytes& sequence, const Bytes& unused, int16_t* length, uint8_t* field) {
  // Bytes that neither part gives stay zero. The caller has checked that both parts together fit:
  // 3 sequence bytes and 2 unused ones fill places 0 to 4, and the length stored is 3.
  std::memset(field, 0, SEQUENCE_MAX);
  *length = static_cast<int16_t>(sequence.size());
  if (!sequence.empty()) std::memcpy(field, sequence.data(), sequence.size());
  if (!unused.empty()) std::memcpy(field + sequence.size(), unused.data(), unused.size());
}

// The entry number that tokens begin with ("entry" and 1 to 14), else 0.
int EntryNumber(const std::vector<Token>& tokens) {
  if (tokens.size() < 2 || !IsWord(tokens[0], "entry")) return 0;
  const Token& number = tokens[1];
  // The two-character limit keeps atoi in range; 07 is accepted as entry 7, 007 is not.
  if (number.quoted || !IsDigits(number.text, 0, false) || number.text.size() > 2) return 0;
  const int entry = std::atoi(number.text.c_str());
  return entry >= 1 && entry <= CODE_PAIR_COUNT ? entry : 0;
}

// A faulty line that still names its entry counts as giving it, so that the
// entry is not reported missing as well.
void EntryMarkGiven(const std::vector<Token>& tokens, int lineNumber, int* entryLine) {
  const int entry = EntryNumber(tokens);
  // The first line to name an entry is kept, since the message about a repeat quotes it.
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
    *message = "entry number must be 1 to 14, not " + SourceQuoted(tokens[1].text);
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
        *message = std::string("'") + SECTION_WORDS[next] + "' given twice";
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
      *message = what + " and its " + SECTION_WORDS[s + 2] + " bytes do not fit in 32 (" +
                 std::to_string(length) + " + " + std::to_string(unused) + ")";
      return 0;
    }
  }
  SequenceStore(sections[SECTION_ON], sections[SECTION_ON_UNUSED], &pair->onLength, pair->onBytes);
  SequenceStore(sections[SECTION_OFF], sections[SECTION_OFF_UNUSED], &pair->offLength,
                pair->offBytes);
  return entry;
}

// What the lines read so far have given.
struct SourceState {
  PrinterDefinition parsed;
  int entryLine[CODE_PAIR_COUNT];    // the line that gave entry n at n - 1, or 0
  int preambleLine;                  // the line that gave the preamble, or 0
  std::vector<SourceError>* errors;  // the first SOURCE_ERRORS_KEPT
  long errorCount;                   // all of them
};

void ErrorAdd(SourceState* state, int lineNumber, const std::string& message) {
  if (state->errorCount++ < static_cast<long>(SOURCE_ERRORS_KEPT)) {
    state->errors->push_back({lineNumber, message});
  }
}

// A "preamble" line: the bytes of its tokens, at most PREAMBLE_SIZE.
void PreambleLineRead(const std::vector<Token>& tokens, int lineNumber, SourceState* state) {
  if (state->preambleLine != 0) {
    ErrorAdd(state, lineNumber,
             "preamble repeated (first given on line " + std::to_string(state->preambleLine) + ")");
    return;
  }
  state->preambleLine = lineNumber;
  Bytes bytes;
  std::string message;
  bool good = true;
  for (size_t i = 1; i < tokens.size() && good; ++i) good = TokenBytes(tokens[i], &bytes, &message);
  if (good && bytes.size() > PREAMBLE_SIZE) {
    message = "preamble is longer than 60 bytes (" + std::to_string(bytes.size()) + ")";
    good = false;
  }
  if (!good) {
    ErrorAdd(state, lineNumber, message);
    return;
  }
  if (!bytes.empty()) std::memcpy(state->parsed.preamble, bytes.data(), bytes.size());
}

// An "entry" line: one code pair, given once.
void EntryLineRead(const std::vector<Token>& tokens, int lineNumber, SourceState* state) {
  CodePair pair;
  std::string message;
  const int entry = EntryParse(tokens, &pair, &message);
  if (entry == 0) {
    ErrorAdd(state, lineNumber, message);
    EntryMarkGiven(tokens, lineNumber, state->entryLine);
    return;
  }
  int& given = state->entryLine[entry - 1];
  if (given != 0) {
    ErrorAdd(state, lineNumber,
             "entry " + std::to_string(entry) + " repeated (first given on line " +
                 std::to_string(given) + ")");
    return;
  }
  given = lineNumber;
  state->parsed.codePairs[entry - 1] = pair;
}

void LineRead(const std::string& line, int lineNumber, SourceState* state) {
  std::vector<Token> tokens;
  std::string message;
  if (!LineTokenize(line, &tokens, &message)) {
    ErrorAdd(state, lineNumber, message);
    EntryMarkGiven(tokens, lineNumber, state->entryLine);
    return;
  }
  if (tokens.empty()) return;
  if (IsWord(tokens[0], "preamble")) {
    PreambleLineRead(tokens, lineNumber, state);
  } else if (IsWord(tokens[0], "entry")) {
    EntryLineRead(tokens, lineNumber, state);
  } else {
    ErrorAdd(state, lineNumber,
             "unknown keyword " + SourceQuoted(tokens[0].text) +
                 " (a line begins with preamble or entry)");
  }
}

}  // namespace

bool DefinitionSourceParse(const std::string& text, PrinterDefinition* definition,
                           std::vector<SourceError>* errors, long* errorCount) {
  SourceState state{};
  state.errors = errors;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    LineRead(text.substr(start, end - start), ++lineNumber, &state);
    start = end + 1;
  }
  const int lastLine = lineNumber > 0 ? lineNumber : 1;
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    if (state.entryLine[n - 1] == 0) {
      ErrorAdd(&state, lastLine, "missing entry " + std::to_string(n));
    }
  }
  if (errorCount != nullptr) *errorCount = state.errorCount;
  if (state.errorCount != 0) return false;
  *definition = state.parsed;
  return true;
}

bool DefinitionSourceBegins(const std::string& text) {
  size_t i = 0;
  for (;;) {
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n')) ++i;
    if (i == text.size() || text[i] != '#') break;
    i = text.find('\n', i);
    if (i == std::string::npos) return false;
  }
  // A word ends where a token does.
  const size_t start = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != '\n' && text[i] != '"' &&
         text[i] != '#') {
    ++i;
  }
  const std::string word = text.substr(start, i - start);
  return word == "preamble" || word == "entry";
}
