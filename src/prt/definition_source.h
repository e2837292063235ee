#pragma once

#include <string>
#include <vector>

#include "print/definition.h"

// The readable source of a printer definition, and its translation to and
// from the 1012-byte image: definition_source_read.cc reads it,
// definition_source_write.cc writes it, and definition_source.cc holds the
// names both use.
//
// A source is a text of lines. "#" outside quoted text starts a comment
// that runs to the end of the line; blank lines are ignored. Two kinds of
// line carry data:
//
//   preamble TOKENS...
//       The 60-byte preamble: the bytes given, then zeros. May be left
//       out (all zeros), and given at most once.
//
//   entry N LABEL... on TOKENS... [off TOKENS...]
//         [on-unused TOKENS...] [off-unused TOKENS...]
//       Entry N (1 to 14): the label is any words up to "on" and is only
//       for the reader; then the on-sequence and the off-sequence, at most
//       32 bytes each ("off" left out or followed by nothing: an empty
//       off-sequence). on-unused and off-unused give the bytes stored after
//       a sequence in its 32-byte field; the printer never sends them, and
//       they default to zeros. Every entry from 1 to 14 appears exactly once.
//
// A token is one byte or a run of bytes:
//   NUL SOH STX ETX EOT ENQ ACK BEL BS HT LF VT FF CR SO SI DLE DC1 DC2
//   DC3 DC4 NAK SYN ETB CAN EM SUB ESC FS GS RS US   the bytes 0x00-0x1F
//   SP DEL                                          0x20 and 0x7F
//   0x1B  0XFF                                      hexadecimal, 1 or 2 digits
//   27                                              decimal, 0 to 255
//   "text"                                          its bytes; \" and \\ stand
//                                                   for a quote and a backslash
// Names and keywords are case-sensitive. A quote also ends a bare token, so
// ESC"@" is two tokens.

struct SourceError {
  int line;  // 1-based line of the source
  std::string message;
};

// At most this many errors of one source are kept: a file that is no
// source at all (a binary, a text of a million lines) has one on nearly
// every line.
constexpr size_t SOURCE_ERRORS_KEPT = 20;

// Parses text. On success fills *definition (every byte of it) and returns
// true; otherwise finds one error per faulty line (and one per missing
// entry, reported at the source's last line), appends the first
// SOURCE_ERRORS_KEPT of them to *errors, sets *errorCount (when given) to
// the number of all of them, and returns false.
bool DefinitionSourceParse(const std::string& text, PrinterDefinition* definition,
                           std::vector<SourceError>* errors, long* errorCount = nullptr);

// True when text, the beginning of a file, begins as a source does: its
// first word after blanks, line ends and comments is "preamble" or
// "entry".
bool DefinitionSourceBegins(const std::string& text);

// The bytes of a token as an error message quotes them: between single
// quotes, at most SOURCE_QUOTED_MAX of them, then "..." when there are
// more; each byte outside printable ASCII as \xNN ("\x1B").
constexpr size_t SOURCE_QUOTED_MAX = 40;
std::string SourceQuoted(const std::string& token);

// Writes definition as source text that parses back to the same bytes,
// unused sequence bytes included. The lengths must be valid
// (DefinitionLengthsValid).
std::string DefinitionSourceWrite(const PrinterDefinition& definition);

// The function the shipped definitions give entry n (1 to 14), for labels:
// "bold", "10 cpi".
const char* DefinitionEntryLabel(int entry);

// The names of the bytes 0x00 to 0x1F in the source, in order: "NUL" to "US".
constexpr int CONTROL_NAME_COUNT = 32;
extern const char* const CONTROL_NAMES[CONTROL_NAME_COUNT];
