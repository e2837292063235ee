/*
 * Checks the text form of a printer definition in both directions, and the shipped definition
 * files. DefinitionSourceParse turns text into a PrinterDefinition or into errors with line
 * numbers, and DefinitionEncode turns the definition into the fixed-size image whose bytes are
 * compared. Many parser tests take a complete source from SourceWith and swap one line, so that a
 * single fault gives a single error. The round trip starts from random images and goes through
 * DefinitionSourceWrite and back. The last test reads files from QUILLO_BINARY_DIR, so they must
 * exist before it runs.
 */
#include "prt/definition_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A source with every entry present and empty; line n + 1 is entry n, and
// entry `replaced`'s line is `line` instead.
std::string SourceWith(int replaced, const std::string& line) {
  std::string text = "preamble \"test\"\n";
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    text += n == replaced ? line : "entry " + std::to_string(n) + " x on off";
    text += '\n';
  }
  return text;
}

Bytes OnSequence(const PrinterDefinition& d, int entry) {
  // Entries count from 1 and the array from 0. The length, not a terminator, ends the sequence, so
  // NUL bytes in it are kept.
  const CodePair& p = d.codePairs[entry - 1];
  return Bytes(p.onBytes, p.onBytes + p.onLength);
}

std::string Hex(const Bytes& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    char piece[4];
    std::snprintf(piece, sizeof piece, "%02X ", b);
    out += piece;
  }
  return out;
}

std::string ErrorsText(const std::vector<SourceError>& errors) {
  std::string out;
  for (const SourceError& e : errors) out += std::to_string(e.line) + ": " + e.message + "\n";
  return out;
}

// Decimal numbers may have leading zeros (007 is 7) and hex ones may have a single digit. A quoted
// text needs no blank between it and the names beside it, and # starts a comment only outside
// quotes. An on-sequence without tokens is valid and has length 0.
TEST(DefinitionSourceTest, EachTokenKindGivesItsBytes) {
  struct Case {
    const char* tokens;
    Bytes expected;
  } cases[] = {
      {"NUL", {0x00}},
      {"ESC", {0x1B}},
      {"US", {0x1F}},
      {"SP", {0x20}},
      {"DEL", {0x7F}},
      {"0x1B", {0x1B}},
      {"0X1b 0xff 0x0 0x00", {0x1B, 0xFF, 0x00, 0x00}},
      {"27 0 255 007", {27, 0, 255, 7}},
      {"\"a b\"", {'a', ' ', 'b'}},
      {"\"\\\"\\\\\"", {'"', '\\'}},
      {"\"#\" 1 # a comment", {'#', 1}},
      {"ESC\"@\"DC2", {0x1B, '@', 0x12}},
      {"\"\"", {}},
      {"\"\xCD\xC4\"", {0xCD, 0xC4}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    PrinterDefinition d;
    std::vector<SourceError> errors;
    ASSERT_TRUE(DefinitionSourceParse(
        SourceWith(4, std::string("entry 4 label words on ") + c.tokens), &d, &errors))
        << ErrorsText(errors);
    EXPECT_EQ(Hex(c.expected), Hex(OnSequence(d, 4)));
  }
}

TEST(DefinitionSourceTest, ControlNamesStandForTheBytes0To31) {
  // All 32 names in one on-sequence: exactly the longest one allowed.
  const std::string names =
      "NUL SOH STX ETX EOT ENQ ACK BEL BS HT LF VT FF CR SO SI "
      "DLE DC1 DC2 DC3 DC4 NAK SYN ETB CAN EM SUB ESC FS GS RS US";
  PrinterDefinition d;
  std::vector<SourceError> errors;
  ASSERT_TRUE(DefinitionSourceParse(SourceWith(1, "entry 1 all on " + names), &d, &errors))
      << ErrorsText(errors);
  Bytes expected;
  for (int b = 0; b < 32; ++b) expected.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(Hex(expected), Hex(OnSequence(d, 1)));
}

TEST(DefinitionSourceTest, LaysOutTheWholeImage) {
  // Entry 14 comes before entries 1 to 13 here, so the order of the lines must not matter. The
  // empty text for entry 14 leaves just a blank line, and SourceWith's own preamble line is cut
  // off because a second preamble would be an error.
  const std::string text =
      "# comment line\n"
      "\n"
      "preamble \"P\" NUL 0x51\r\n"  // a CR LF line end is fine
      "entry 14 pitch on 1 2 off 3 on-unused 9 off-unused 0 8\n" +
      SourceWith(14, "").substr(std::string("preamble \"test\"\n").size());
  PrinterDefinition d;
  std::vector<SourceError> errors;
  ASSERT_TRUE(DefinitionSourceParse(text, &d, &errors)) << ErrorsText(errors);
  uint8_t image[DEFINITION_SIZE];
  DefinitionEncode(d, image);

  // Worked out by hand: everything zero but the preamble's three bytes and
  // entry 14 at offset 944.
  uint8_t expected[DEFINITION_SIZE] = {};
  expected[0] = 'P';
  expected[2] = 0x51;
  // The preamble takes 60 bytes and each of the 13 entries before this one 68: 60 + 13 * 68 = 944.
  const size_t e14 = 944;
  expected[e14 + 0] = 2;  // on-length, little-endian
  expected[e14 + 2] = 1;
  expected[e14 + 3] = 2;
  expected[e14 + 4] = 9;  // on-unused, right after the sequence
  expected[e14 + 34] = 1;
  expected[e14 + 36] = 3;
  expected[e14 + 38] = 8;  // off-unused: 0 then 8
  // The whole image is compared, so bytes that the source does not mention must come out zero.
  EXPECT_EQ(0, std::memcmp(expected, image, DEFINITION_SIZE));
}

// A missing entry has no line of its own and is reported at the last line: without entry 7 that is
// 1 + 14 = 15, since its blank line still counts. A repeated entry is reported where it is
// repeated, and the message names the line of the first.
TEST(DefinitionSourceTest, ReportsEachFaultWithItsLine) {
  const std::string over32 = "entry 5 bold on " + std::string(33, '1').insert(0, "\"") + "\"";
  struct Case {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {SourceWith(5, "entry 5 bold on ESC FOO"), 6, "unknown token 'FOO'"},
      {SourceWith(5, "entry 5 bold on esc"), 6, "unknown token 'esc'"},
      {SourceWith(5, "entry 5 bold on 0xZZ"), 6, "unknown token '0xZZ'"},
      {SourceWith(5, over32), 6, "on-sequence of entry 5 is longer than 32 bytes (33)"},
      {SourceWith(5, "entry 5 bold on off " + std::string(33, '1').insert(0, "\"") + "\""), 6,
       "off-sequence of entry 5 is longer than 32 bytes (33)"},
      {SourceWith(7, ""), 15, "missing entry 7"},
      {SourceWith(3, "entry 3 a on\nentry 3 b on ESC"), 5,
       "entry 3 repeated (first given on line 4)"},
      {SourceWith(2, "entry 2 on 256"), 3,
       "byte value out of range '256' (0 to 255, 0x00 to 0xFF)"},
      {SourceWith(2, "entry 2 on 0x100"), 3, "byte value out of range '0x100'"},
      {SourceWith(2, "entry 2 on 1000"), 3, "byte value out of range '1000'"},
      {SourceWith(2, "entry 2 x on \"abc"), 3, "quoted text without its closing quote"},
      {SourceWith(2, "entry 2 x on \"a\\nb\""), 3,
       "unknown escape '\\n' in quoted text (only \\\" and \\\\)"},
      {SourceWith(2, "entry 2 bold ESC"), 3, "entry 2 has no 'on'"},
      {SourceWith(2, "entry 2 x on off off"), 3, "'off' given twice"},
      {SourceWith(2, "entry 2 x on\nentry"), 4, "entry line without an entry number"},
      {SourceWith(2, "entry 2 x on\nentry 15 x on"), 4, "entry number must be 1 to 14, not '15'"},
      {SourceWith(2, "entry 2 x on\nentry 0 x on"), 4, "entry number must be 1 to 14, not '0'"},
      {SourceWith(2, "entry 2 x on\nentries 3"), 4, "unknown keyword 'entries'"},
      {SourceWith(2, "entry 2 x on ESC off on-unused \"" + std::string(32, '1') + "\""), 3,
       "on-sequence of entry 2 and its on-unused bytes do not fit in 32 (1 + 32)"},
      {"preamble \"" + std::string(61, 'p') + "\"" + SourceWith(0, "").substr(15), 1,
       "preamble is longer than 60 bytes (61)"},
      {SourceWith(2, "entry 2 x on\npreamble"), 4, "preamble repeated (first given on line 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PrinterDefinition d;
    std::vector<SourceError> errors;
    EXPECT_FALSE(DefinitionSourceParse(c.text, &d, &errors));
    // Just one error: an entry whose line is faulty is not reported as missing as well.
    ASSERT_EQ(1u, errors.size()) << ErrorsText(errors);
    EXPECT_EQ(c.line, errors[0].line);
    // Found at 0 means that the message begins this way; a row may leave out the tail.
    EXPECT_EQ(0u, errors[0].message.find(c.message)) << errors[0].message;
  }
}

TEST(DefinitionSourceTest, ReportsEveryFaultyLineAndEveryMissingEntry) {
  PrinterDefinition d;
  std::vector<SourceError> errors;
  EXPECT_FALSE(DefinitionSourceParse("entry 1 on FOO\nentry 2 on BAR\n", &d, &errors));
  ASSERT_EQ(2u + 12u, errors.size()) << ErrorsText(errors);
  EXPECT_EQ(1, errors[0].line);
  EXPECT_EQ(2, errors[1].line);
  EXPECT_EQ("missing entry 3", errors[2].message);
  EXPECT_EQ(2, errors[2].line);

  // An empty source: every entry missing, reported at line 1.
  errors.clear();
  EXPECT_FALSE(DefinitionSourceParse("", &d, &errors));
  ASSERT_EQ(14u, errors.size());
  EXPECT_EQ(1, errors[13].line);
  EXPECT_EQ("missing entry 14", errors[13].message);
}

TEST(DefinitionSourceTest, QuotesTokensShortAndPrintable) {
  // Forty bytes are the most that is quoted in full. The limit counts bytes of the token, not
  // characters printed: 39 letters and one 0xE9 fill it, though that byte prints as four
  // characters, and the second 0xE9 gives way to the dots.
  const std::string forty(40, 'a');
  struct Case {
    std::string token;
    std::string quoted;
  } cases[] = {
      {"FOO", "'FOO'"},
      {"", "''"},
      {" ~\"\\'", "' ~\"\\''"},  // printable ASCII stays, quotes and backslash too
      {std::string("\x00\x1B\x1F\x7F\x80\xC3\xFF", 7), "'\\x00\\x1B\\x1F\\x7F\\x80\\xC3\\xFF'"},
      {forty, "'" + forty + "'"},
      {forty + "b", "'" + forty + "...'"},
      {std::string(39, 'a') + "\xE9\xE9", "'" + std::string(39, 'a') + "\\xE9...'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(c.quoted, SourceQuoted(c.token));
  }
}

TEST(DefinitionSourceTest, MessagesQuoteWhatTheLineHolds) {
  // Only 40 bytes of it may reach a message. In the rows below, 0x with 38 digits or ESC with 39
  // letters make up those 40.
  const std::string longWord(50000, 'k');
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {SourceWith(5, "entry 5 bold on ESC \x9B[1m"), 6, "unknown token '\\x9B[1m'"},
      {SourceWith(5, "entry 5 bold on 0x" + std::string(60, '1')), 6,
       "byte value out of range '0x" + std::string(38, '1') + "...' (0 to 255, 0x00 to 0xFF)"},
      {SourceWith(2, "entry 2 x on \"a\\\x01\""), 3,
       "unknown escape '\\\\x01' in quoted text (only \\\" and \\\\)"},
      {SourceWith(2, "entry 2 x on\nentry \"\x1B" + longWord + "\" x on"), 4,
       "entry number must be 1 to 14, not '\\x1B" + std::string(39, 'k') + "...'"},
      {SourceWith(2, "entry 2 x on\n" + longWord), 4,
       "unknown keyword '" + std::string(40, 'k') + "...' (a line begins with preamble or entry)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PrinterDefinition d;
    std::vector<SourceError> errors;
    EXPECT_FALSE(DefinitionSourceParse(c.text, &d, &errors));
    ASSERT_EQ(1u, errors.size()) << ErrorsText(errors);
    EXPECT_EQ(c.line, errors[0].line);
    EXPECT_EQ(c.message, errors[0].message);
  }
}

TEST(DefinitionSourceTest, KeepsTheFirstTwentyErrorsAndCountsThemAll) {
  // 25 faulty lines and all 14 entries missing: 39 errors.
  std::string text;
  for (int line = 1; line <= 25; ++line) text += "line" + std::to_string(line) + "\n";
  PrinterDefinition d;
  std::vector<SourceError> errors;
  long count = 0;
  EXPECT_FALSE(DefinitionSourceParse(text, &d, &errors, &count));
  EXPECT_EQ(39, count);
  ASSERT_EQ(SOURCE_ERRORS_KEPT, errors.size());
  EXPECT_EQ(1, errors[0].line);
  // Faulty lines come before missing entries in the list, so here all the missing ones fall beyond
  // the twenty kept.
  EXPECT_EQ(20, errors[19].line);
  EXPECT_EQ("unknown keyword 'line20' (a line begins with preamble or entry)", errors[19].message);

  // Fewer than twenty: every one kept, the count the same.
  errors.clear();
  EXPECT_FALSE(DefinitionSourceParse("entry 1 on FOO\n", &d, &errors, &count));
  // One faulty line and 13 missing entries. Each call sets count anew instead of adding to it, as
  // the 0 below shows too.
  EXPECT_EQ(14, count);
  EXPECT_EQ(14u, errors.size());
  EXPECT_TRUE(DefinitionSourceParse(SourceWith(0, ""), &d, &errors, &count));
  EXPECT_EQ(0, count);
}

// The first word must be entry or preamble in lower case, and it ends at a blank, a quote, # or
// the end of the text. Blanks and whole comment lines before it are skipped. A NUL is not a blank,
// so an image whose 60 preamble bytes are zero is not taken for a source.
TEST(DefinitionSourceTest, TellsASourceByItsFirstWord) {
  struct Case {
    std::string start;
    bool source;
  } cases[] = {
      {"entry 1 init on ESC", true},
      {"preamble \"x\"", true},
      {"preamble", true},
      {"entry\"x\"", true},
      {"entry# comment", true},
      {"  \t\r\n\n# a comment\n   # another\r\n\f\ventry 1", true},
      {"# " + std::string(5000, 'c') + "\npreamble", true},
      {"Entry 1", false},
      {"entryway", false},
      {"\"entry\" 1", false},
      {"x entry", false},
      {"# only a comment\n", false},
      {"# a comment cut short: entry", false},
      {"", false},
      {std::string("\x00\x00entry", 7), false},
      {std::string(60, '\0') + "entry", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.substr(0, 40));
    EXPECT_EQ(c.source, DefinitionSourceBegins(c.start));
  }
}

// A small generator with a fixed seed, so that every run checks the same
// images.
struct Lcg {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after few steps, the lowest one just alternating, so
    // the lowest eight are dropped and 24 remain.
    return state >> 8;
  }
};

TEST(DefinitionSourceTest, WritingThenParsingGivesTheSameBytes) {
  Lcg random{20260101};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    uint8_t image[DEFINITION_SIZE];
    // Mostly printable bytes, with quotes, backslashes, '#', NUL, control
    // and high bytes mixed in; some images keep their unused bytes zero.
    const bool zeroUnused = round % 3 == 0;
    for (size_t i = 0; i < DEFINITION_SIZE; ++i) {
      // The low three bits choose the kind of byte and the bits from the fifth up choose its
      // value, so the two share no bits.
      const uint32_t r = random.Next();
      const char specials[] = "\"\\# ";
      switch (r % 8) {
        case 0:
          image[i] = 0;
          break;
        case 1:
          image[i] = static_cast<uint8_t>(r >> 4);
          break;
        case 2:
          image[i] = static_cast<uint8_t>(specials[(r >> 4) % 4]);
          break;
        default:
          image[i] = static_cast<uint8_t>(0x20 + (r >> 4) % 0x5F);
          break;
      }
    }
    for (int n = 0; n < CODE_PAIR_COUNT; ++n) {
      uint8_t* entry = image + CODE_PAIR_OFFSET + CODE_PAIR_SIZE * n;
      // Lengths are written over the random fill, which would mostly give values above the 32
      // bytes a sequence can hold; % 33 gives 0 to 32 inclusive.
      const int lengths[2] = {static_cast<int>(random.Next() % 33),
                              static_cast<int>(random.Next() % 33)};
      const size_t offsets[2] = {ON_LENGTH_OFFSET, OFF_LENGTH_OFFSET};
      for (int s = 0; s < 2; ++s) {
        entry[offsets[s]] = static_cast<uint8_t>(lengths[s]);
        entry[offsets[s] + 1] = 0;
        if (zeroUnused) std::memset(entry + offsets[s] + 2 + lengths[s], 0, 32 - lengths[s]);
      }
    }
    PrinterDefinition original;
    DefinitionDecode(image, &original);
    ASSERT_TRUE(DefinitionLengthsValid(original));
    const std::string text = DefinitionSourceWrite(original);
    // Zero is what the parser puts in bytes the text does not name, so zeroed leftovers need no
    // on-unused or off-unused.
    if (zeroUnused) {
      EXPECT_EQ(std::string::npos, text.find("unused"));
    }

    PrinterDefinition parsed;
    std::vector<SourceError> errors;
    ASSERT_TRUE(DefinitionSourceParse(text, &parsed, &errors)) << ErrorsText(errors) << text;
    uint8_t again[DEFINITION_SIZE];
    DefinitionEncode(parsed, again);
    // Images are compared and not texts, because different texts can give the same bytes: ESC, 27
    // and 0x1B all parse alike.
    ASSERT_EQ(0, std::memcmp(image, again, DEFINITION_SIZE)) << text;
  }
}

// The shipped definitions, as built: the sequences of each printer's
// command reference, written out here byte for byte.
struct Entry {
  int number;
  Bytes on;
  Bytes off;
};

struct Shipped {
  const char* file;
  const char* preamble;
  std::vector<Entry> entries;  // entries not listed are empty
};

// An entry left out of a list must have both lengths zero in the built file; entry 7 is left out
// of all three.
const Shipped kShipped[] = {
    {"EPSON.PRT",
     "quillo printer definition: Epson ESC/P",
     {
         {1, {0x1B, 0x40, 0x1B, 0x74, 0x31}, {}},
         {2, {0x1B, 0x53, 0x30}, {0x1B, 0x54}},
         {3, {0x1B, 0x78, 0x31}, {0x1B, 0x78, 0x30}},
         {4, {0x1B, 0x2D, 0x31}, {0x1B, 0x2D, 0x30}},
         {5, {0x1B, 0x45, 0x1B, 0x47}, {0x1B, 0x46, 0x1B, 0x48}},
         {6, {0x1B, 0x57, 0x31}, {0x1B, 0x57, 0x30}},
         {8, {0x1B, 0x34}, {0x1B, 0x35}},
         {9, {0x1B, 0x32}, {}},
         {10, {0x1B, 0x30}, {}},
         {11, {0x1B, 0x53, 0x31}, {0x1B, 0x54}},
         {12, {0x12, 0x1B, 0x50}, {}},
         {13, {0x12, 0x1B, 0x4D}, {0x1B, 0x50}},
         {14, {0x1B, 0x50, 0x0F}, {0x12}},
     }},
    {"IBMPRO.PRT",
     "quillo printer definition: IBM Proprinter II/XL",
     {
         {1,
          {0x12, 0x1B, 0x46, 0x1B, 0x48, 0x1B, 0x2D, 0x30, 0x1B, 0x5F, 0x30, 0x1B, 0x57, 0x30, 0x14,
           0x1B, 0x54},
          {}},
         {2, {0x1B, 0x53, 0x30}, {0x1B, 0x54}},
         {3, {0x1B, 0x49, 0x02}, {0x1B, 0x49, 0x00}},
         {4, {0x1B, 0x2D, 0x31}, {0x1B, 0x2D, 0x30}},
         {5, {0x1B, 0x47}, {0x1B, 0x48}},
         {6, {0x1B, 0x57, 0x31}, {0x1B, 0x57, 0x30}},
         {9, {0x1B, 0x41, 0x0C, 0x1B, 0x32}, {}},
         {10, {0x1B, 0x30}, {}},
         {11, {0x1B, 0x53, 0x31}, {0x1B, 0x54}},
         {12, {0x12}, {}},
         {13, {0x1B, 0x3A}, {0x12}},
         {14, {0x12, 0x0F}, {0x12}},
     }},
    {"HPLJSII.PRT",
     "quillo printer definition: HP LaserJet Series II (PCL 4)",
     {
         {1, {0x1B, 0x45, 0x1B, 0x28, 0x31, 0x30, 0x55, 0x1B, 0x26, 0x6B, 0x32, 0x47}, {}},
         {2, {0x1B, 0x26, 0x61, 0x2D, 0x2E, 0x35, 0x52}, {0x1B, 0x3D}},
         {4, {0x1B, 0x26, 0x64, 0x44}, {0x1B, 0x26, 0x64, 0x40}},
         {5, {0x1B, 0x28, 0x73, 0x33, 0x42}, {0x1B, 0x28, 0x73, 0x30, 0x42}},
         {8, {0x1B, 0x28, 0x73, 0x31, 0x53}, {0x1B, 0x28, 0x73, 0x30, 0x53}},
         {9, {0x1B, 0x26, 0x6C, 0x36, 0x44}, {}},
         {10, {0x1B, 0x26, 0x6C, 0x38, 0x44}, {}},
         {11, {0x1B, 0x3D}, {0x1B, 0x26, 0x61, 0x2D, 0x2E, 0x35, 0x52}},
         {12, {0x1B, 0x28, 0x73, 0x31, 0x30, 0x48}, {}},
         {13,
          {0x1B, 0x28, 0x73, 0x31, 0x30, 0x48, 0x1B, 0x26, 0x6B, 0x31, 0x30, 0x48},
          {0x1B, 0x26, 0x6B, 0x31, 0x32, 0x48}},
         {14,
          {0x1B, 0x28, 0x73, 0x31, 0x36, 0x2E, 0x36, 0x36, 0x48},
          {0x1B, 0x28, 0x73, 0x31, 0x30, 0x48}},
     }},
};

std::string ReadAll(const std::string& path) {
  std::string bytes;
  // Binary mode keeps Windows from translating line ends inside the image. A file that cannot be
  // opened gives an empty string, which the size check in the test below turns into a failure.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  std::fclose(file);
  return bytes;
}

TEST(ShippedDefinitionTest, HoldsThePrintersSequencesByteForByte) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.file);
    const std::string built = ReadAll(std::string(QUILLO_BINARY_DIR) + "/" + s.file);
    ASSERT_EQ(DEFINITION_SIZE, built.size());

    // The expected image, put together offset by offset.
    std::string expected(DEFINITION_SIZE, '\0');
    expected.replace(0, std::strlen(s.preamble), s.preamble);
    for (const Entry& e : s.entries) {
      // Entry 5 starts at 60 + 68 * 4 = 332, with its off-length at 366 and its off-sequence at
      // 368. With plain numbers here in place of the layout constants, a wrong constant would show
      // up as a difference.
      const size_t at = 60 + 68 * (e.number - 1);
      // Only the low length byte is set; the sequences are far shorter than 256 bytes, so the high
      // one stays 0. Each replace swaps equal counts, which keeps the image at its size.
      expected[at] = static_cast<char>(e.on.size());
      expected.replace(at + 2, e.on.size(), std::string(e.on.begin(), e.on.end()));
      expected[at + 34] = static_cast<char>(e.off.size());
      expected.replace(at + 36, e.off.size(), std::string(e.off.begin(), e.off.end()));
    }
    for (size_t i = 0; i < DEFINITION_SIZE; ++i) {
      // The cast through uint8_t makes bytes from 0x80 up print as 128 to 255 and not as negative
      // numbers. In the message, offset 400 is entry (400 - 60) / 68 + 1 = 6, and 0 stands for the
      // preamble.
      ASSERT_EQ(static_cast<int>(static_cast<uint8_t>(expected[i])),
                static_cast<int>(static_cast<uint8_t>(built[i])))
          << "first difference at offset " << i << " (entry " << (i < 60 ? 0 : (i - 60) / 68 + 1)
          << ")";
    }
  }
}

}  // namespace
