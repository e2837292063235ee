#include "preview/code_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The codes a reader gives, one word each: a character as itself, an
// entry switched as +n or -n, CR, LF, FF, HT and NUL (a stray one).
std::string Trace(CodeReader reader) {
  std::string trace;
  for (;;) {
    const Code code = reader.Next();
    if (code.kind == CodeKind::END) break;
    if (!trace.empty()) trace += ' ';
    switch (code.kind) {
      case CodeKind::CHARACTER:
        trace += static_cast<char>(code.byte);
        break;
      case CodeKind::CARRIAGE_RETURN:
        trace += "CR";
        break;
      case CodeKind::LINE_FEED:
        trace += "LF";
        break;
      case CodeKind::FORM_FEED:
        trace += "FF";
        break;
      case CodeKind::TAB:
        trace += "HT";
        break;
      case CodeKind::SWITCH:
        trace += (code.on ? "+" : "-") + std::to_string(code.entry);
        break;
      case CodeKind::STRAY_NUL:
        trace += "NUL";
        break;
      case CodeKind::END:
        break;
    }
  }
  return trace;
}

const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

std::string BareTrace(const std::string& manual) {
  return Trace(CodeReader(Bytes(manual), manual.size()));
}

void SetEntry(PrinterDefinition* definition, int entry, const std::string& on,
              const std::string& off) {
  CodePair& pair = definition->codePairs[entry - 1];
  pair.onLength = static_cast<int16_t>(on.size());
  std::memcpy(pair.onBytes, on.data(), on.size());
  pair.offLength = static_cast<int16_t>(off.size());
  std::memcpy(pair.offBytes, off.data(), off.size());
}

// An ESC/P printer's sequences: superscript and subscript share their
// off-sequence, 12 and 17 cpi overlap with 10 cpi.
PrinterDefinition EscpDefinition() {
  PrinterDefinition definition = {};
  SetEntry(&definition, 1, "\x1b@\x1bt1", "");
  SetEntry(&definition, 2, "\x1bS0", "\x1bT");
  SetEntry(&definition, 3, "\x1bI\x02", std::string("\x1bI\0", 3));  // a NUL in a sequence
  SetEntry(&definition, 4, "\x1b-1", "\x1b-0");
  SetEntry(&definition, 5,
           "\x1b"
           "E\x1bG",
           "\x1b"
           "F\x1bH");
  SetEntry(&definition, 7, "AB", "");  // text never starts a sequence
  SetEntry(&definition, 9,
           "\x1b"
           "2",
           "");
  SetEntry(&definition, 11, "\x1bS1", "\x1bT");
  SetEntry(&definition, 12, "\x12\x1bP", "");
  SetEntry(&definition, 13, "\x12\x1bM", "\x1bP");
  SetEntry(&definition, 14, "\x1bP\x0f", "\x12");
  return definition;
}

// A PCL printer's: superscript's on-sequence is subscript's off-sequence
// and the other way round.
PrinterDefinition PclDefinition() {
  PrinterDefinition definition = {};
  SetEntry(&definition, 1,
           "\x1b"
           "E\x1b(10U",
           "");
  SetEntry(&definition, 2, "\x1b&a-.5R", "\x1b=");
  SetEntry(&definition, 5, "\x1b(s3B", "\x1b(s0B");
  SetEntry(&definition, 11, "\x1b=", "\x1b&a-.5R");
  SetEntry(&definition, 12, "\x1b(s10H", "");
  SetEntry(&definition, 14, "\x1b(s16.66H", "\x1b(s10H");
  return definition;
}

TEST(CodeReaderTest, BareCodesSwitchAsPrinterControlDoes) {
  struct Case {
    const char* manual;
    const char* trace;
  };
  const Case cases[] = {
      {"\x12\x01\x1c"
       "A\x02"
       "B\x02\r\n\x0c",
       "+1 +9 +12 A +5 B -5 CR LF FF"},
      {"\x02\x02\x02", "+5 -5 +5"},  // on, off, on again
      {"\x12\x12", "+1 +1"},         // initialise never stays on
      {"\x1c\x1c\x03\x03\x06", "+12 -12 +13 -13 +14"},
      {"\x1b\x07"
       "A\x1f",
       "A"},  // codes without an entry are skipped
      {"Tab:\tafter", "T a b : HT a f t e r"},
      {"\x15\x17\x14\x10\x18\x19\x0e\x0b", "+4 +6 +2 +11 +7 +8 +3 +10"},
      {"\xcd\xc4\x80\xff", "\xcd \xc4 \x80 \xff"},  // characters of the code page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    EXPECT_EQ(BareTrace(c.manual), c.trace);
  }
  EXPECT_EQ(BareTrace(std::string("A\0B", 3)), "A NUL B");
}

TEST(CodeReaderTest, SequencesBecomeTheirEntries) {
  const PrinterDefinition escp = EscpDefinition();
  const PrinterDefinition pcl = PclDefinition();
  struct Case {
    const PrinterDefinition* definition;
    std::string manual;
    const char* trace;
    long skipped;
  };
  const Case cases[] = {
      {&escp,
       "\x1b@\x1bt1\x1b"
       "2\x12\x1bP"
       "x\r\n\x0c",
       "+1 +9 +12 x CR LF FF", 0},
      {&escp,
       "\x1b"
       "E\x1bG"
       "b\x1b"
       "F\x1bH",
       "+5 b -5", 0},
      // The shared off-sequence ends whichever of the two is on.
      {&escp,
       "\x1bS1"
       "2\x1bT",
       "+11 2 -11", 0},
      {&escp,
       "\x1bS0"
       "2\x1bT",
       "+2 2 -2", 0},
      // 17 cpi off (DC2) then 12 cpi off (ESC P), not 10 cpi on (DC2 ESC P),
      // which is on already.
      {&escp,
       "\x12\x1bP"
       "\x12\x1bM"
       "\x1bP\x0f"
       "a\x12\x1bP",
       "+12 +13 +14 a -14 -13", 0},
      // Nothing fits: the longest.
      {&escp,
       "\x12\x1bP"
       "\x12\x1bP",
       "+12 +12", 0},
      {&escp, std::string("\x1bI\x02q\x1bI\0", 7), "+3 q -3", 0},
      {&escp, "AB", "A B", 0},
      // Commands in no entry: ESC, the command byte and its parameters;
      // the parameter 0x0C of ESC A is no form feed.
      {&escp,
       "\x1b"
       "A\x0c"
       "a\x1bj"
       "b\x1b@c",
       "a b c", 3},
      {&escp,
       "\x0f"
       "a\x1b",
       "a", 2},  // a lone control byte; ESC at the end
      // A TAB moves on the paper, except as a command's parameter.
      {&escp,
       "a\tb\x1b"
       "A\t",
       "a HT b", 1},
      {&pcl, "\x1b(s10Ha\tb", "+12 a HT b", 0},
      {&pcl,
       "\x1b&a-.5R"
       "2\x1b=",
       "+2 2 -2", 0},
      {&pcl,
       "\x1b="
       "2\x1b&a-.5R",
       "+11 2 -11", 0},
      {&pcl,
       "\x1b(s16.66H"
       "a\x1b(s10H",
       "+14 a -14", 0},
      {&pcl,
       "\x1b(s10H"
       "a",
       "+12 a", 0},
      // PCL commands in no entry end with their final character, or
      // before a control byte.
      {&pcl,
       "\x1b&l1O"
       "a\x1b(s0p\r\n\x1b"
       "9b",
       "a CR LF b", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    CodeReader reader(Bytes(c.manual), c.manual.size(), c.definition);
    EXPECT_EQ(Trace(reader), c.trace);
    CodeReader counter(Bytes(c.manual), c.manual.size(), c.definition);
    while (counter.Next().kind != CodeKind::END) {
    }
    EXPECT_EQ(counter.SkippedCommands(), c.skipped);
  }
}

TEST(CodeReaderTest, NulOutsideSequencesIsStray) {
  const PrinterDefinition escp = EscpDefinition();
  const std::string manual("a\0b", 3);
  EXPECT_EQ(Trace(CodeReader(Bytes(manual), manual.size(), &escp)), "a NUL b");
}

TEST(CodeReaderTest, BareOpeningAndPrinterLanguage) {
  struct Case {
    const char* start;
    bool bare;
  };
  const Case cases[] = {
      {"\x12\x01\x1c", true},
      {"\x12\x0b\x06", true},
      {"\x12\x01\x03", true},
      {"\x12\x01\x1b", false},
      {"\x1b@\x1b", false},
      {"\x12\x01", false},
      {"\x12\x1b"
       "F",
       false},  // the Proprinter's initialise begins with DC2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(ManualHasBareCodes(Bytes(c.start), std::strlen(c.start)), c.bare);
  }
  EXPECT_FALSE(DefinitionIsPcl(EscpDefinition()));
  EXPECT_TRUE(DefinitionIsPcl(PclDefinition()));
}

}  // namespace
