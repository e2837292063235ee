#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Cp437Test, CharactersAndTheirUtf8) {
  struct Case {
    uint8_t byte;
    uint32_t character;
    const char* utf8;
  };
  const Case cases[] = {
      {0x41, 0x41, "A"},        {0x20, 0x20, " "},
      {0xCD, 0x2550, "\u2550"},  // ═ the double rule
      {0xC4, 0x2500, "\u2500"},  // ─ the single rule
      {0xC9, 0x2554, "\u2554"}, {0x82, 0xE9, "\u00e9"},
      {0xE1, 0xDF, "\u00df"},   {0x7F, 0x2302, "\u2302"},
      {0xFF, 0xA0, "\u00a0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.character);
    // Holds the longest encoding used here, three bytes for U+2550, with no room for a terminator;
    // the string is therefore built from the returned length.
    char text[3];
    const int n = Utf8Append(c.character, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), c.utf8);
  }
  EXPECT_EQ(Cp437ToUnicode(0x1B), 0u);
}

TEST(Cp437Test, Utf8TextIsValidUtf8WithAnAccentOrALongerSequence) {
  struct Case {
    std::string text;
    bool found;
    size_t at, length;
  } cases[] = {
      {"plain ASCII", false, 0, 0},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       true, 2, 2},                            // accented letters
      {"price \xE2\x82\xAC 5", true, 6, 3},    // a sequence of three
      {"\xF0\x9F\x98\x80", true, 0, 4},        // of four
      {"\xCE\xBB calculus", false, 0, 0},      // two bytes not led by C2 or C3
      {"\xCE\xBB then \xC3\xA9", true, 8, 2},  // the first that counts
      {"\xC4\xC4\xC4 \xCD\xCD", false, 0, 0},  // code page 437's rules
      {"\xC3\xBC and \xFF", false, 0, 0},      // invalid as a whole
      {"\xC0\xBC", false, 0, 0},               // overlong
      {"\xE0\x80\xBC", false, 0, 0},           // overlong three
      {"\xED\xA0\x80", false, 0, 0},           // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 0},       // past U+10FFFF
      {"\xE2\x82", false, 0, 0},               // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    size_t at = 99, length = 99;
    EXPECT_EQ(Utf8TextFound(c.text.data(), c.text.size(), &at, &length), c.found);
    if (c.found) {
      EXPECT_EQ(at, c.at);
      EXPECT_EQ(length, c.length);
    }
  }
}

}  // namespace
