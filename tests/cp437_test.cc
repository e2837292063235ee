/*
 * Checks how code page 437 bytes map to Unicode and how those characters are encoded as UTF-8.
 */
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

}  // namespace
