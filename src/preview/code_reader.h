#pragma once

#include <cstddef>
#include <cstdint>

#include "print/definition.h"

// Reads a manual as the printer would take it: its printable characters,
// line ends and form feeds, and the printer functions that its codes switch
// on and off. A manual holds either the bare control codes (written to a
// plain file) or one printer's sequences (written to a .PRN name or a
// device); the second kind is read with that printer's definition, whose
// sequences are turned back into the entries they came from.

// The entries of the definition, by what they do on paper.
enum Entry {
  ENTRY_INITIALISE = 1,
  ENTRY_SUPERSCRIPT = 2,
  ENTRY_LETTER_QUALITY = 3,
  ENTRY_UNDERLINE = 4,
  ENTRY_BOLD = 5,
  ENTRY_DOUBLE_WIDTH = 6,
  ENTRY_STRIKEOUT = 7,
  ENTRY_ITALIC = 8,
  ENTRY_LPI6 = 9,
  ENTRY_LPI8 = 10,
  ENTRY_SUBSCRIPT = 11,
  ENTRY_CPI10 = 12,
  ENTRY_CPI12 = 13,
  ENTRY_CPI17 = 14,
};

enum class CodeKind : uint8_t {
  CHARACTER,        // byte: a printable character, 0x20 to 0xFF
  CARRIAGE_RETURN,  // CR
  LINE_FEED,        // LF
  FORM_FEED,        // FF: the end of a page
  TAB,              // HT: to the next tab stop
  SWITCH,           // entry (1 to 14) switched on or off
  STRAY_NUL,        // a NUL byte outside any printer sequence: not a manual
  END,              // the end of the manual
};

struct Code {
  CodeKind kind;
  uint8_t byte;
  uint8_t entry;
  bool on;
};

// True when data begins as opening a manual without printer sequences
// begins it: initialise (0x12), a line spacing (0x01 or 0x0B) and a pitch
// (0x1C, 0x03 or 0x06), as bare codes.
bool ManualHasBareCodes(const uint8_t* data, size_t size);

// True when definition is written for a PCL printer: its initialise
// sequence begins with PCL's reset, ESC E. Otherwise its printer speaks
// ESC/P or the Proprinter's language, whose commands are ESC, a command
// byte and a fixed number of parameter bytes.
bool DefinitionIsPcl(const PrinterDefinition& definition);

class CodeReader {
 public:
  // A manual with the bare control codes: each code that has an entry
  // switches it on and, the next time, off, as printer control does; entry
  // 1 (initialise) is switched on every time. Codes without an entry are
  // skipped, but for CR, LF, FF and HT, which stand for themselves; a NUL
  // is handed back as STRAY_NUL.
  CodeReader(const uint8_t* data, size_t size);

  // A manual with the sequences of definition, which the reader keeps a
  // pointer to. A non-empty sequence that begins with a control byte
  // (below 0x20) is recognised wherever it stands; text never starts one.
  // Where the bytes match more than one entry's sequence, the one that
  // fits the entries' states is taken (an on-sequence for an entry that is
  // off, an off-sequence for one that is on), then the longest, then an
  // off-sequence before an on-sequence, then the lower entry. A printer
  // command in no entry is skipped and counted; so is any other control
  // byte but NUL (handed back as STRAY_NUL), CR, LF, FF and HT.
  CodeReader(const uint8_t* data, size_t size, const PrinterDefinition* definition);

  Code Next();

  // Reads size bytes at data next, from their first: for a manual that
  // comes in pieces, each of which ends where a code ends (the pieces that
  // printer control writes end with a page's form feed). The states of the
  // entries and the count of skipped commands carry over.
  void Feed(const uint8_t* data, size_t size);

  // The offset of the next byte to read.
  size_t Position() const { return position_; }

  // Printer commands skipped because no entry holds them.
  long SkippedCommands() const { return skippedCommands_; }

 private:
  Code NextBare();
  Code NextSequence();
  // The length of the best entry sequence at the position, 0 for none; its
  // entry and side go to *code.
  size_t MatchSequence(Code* code) const;
  // The length of the printer command at the position that no entry holds.
  size_t CommandLength() const;

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  const PrinterDefinition* definition_;
  bool pcl_ = false;
  bool entryOn_[CODE_PAIR_COUNT] = {};
  long skippedCommands_ = 0;
};
