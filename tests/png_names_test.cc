/*
 * Checks that PreviewPngName builds the path of a page's picture and that PngNamePage gives back
 * the page only for names of exactly that form, and 0 for the rest.
 */
#include "preview/png_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PngNamesTest, NamesEachPageWithThreeDigitsAtLeast) {
  EXPECT_EQ("pages/page-001.png", PreviewPngName("pages", 1));
  // A slash already at the end of the directory is not doubled, and an empty directory adds none.
  EXPECT_EQ("pages/page-042.png", PreviewPngName("pages/", 42));
  EXPECT_EQ("page-999.png", PreviewPngName("", 999));
  EXPECT_EQ("a/b/page-1000.png", PreviewPngName("a/b", 1000));
}

// Zeros may only pad to three digits, so page-006 is page 6 but page-0007 is refused. Eighteen
// digits are read and nineteen refused, though 1234567890123456789 would still fit in int64_t.
TEST(PngNamesTest, TellsThePageOfExactlyTheNamesWritten) {
  struct Case {
    const char* name;
    int64_t page;  // 0: no page's picture
  } cases[] = {
      {"page-001.png", 1},
      {"page-006.png", 6},
      {"page-099.png", 99},
      {"page-999.png", 999},
      {"page-1000.png", 1000},
      {"page-123456789012345678.png", 123456789012345678},
      // Not names that a page's picture is given.
      {"page-000.png", 0},
      {"page-0007.png", 0},
      {"page-01000.png", 0},
      {"page-07.png", 0},
      {"page-7.png", 0},
      {"page-.png", 0},
      {"page-1234567890123456789.png", 0},
      {"Page-007.png", 0},
      {"page-007.PNG", 0},
      {"page-007.png~", 0},
      {"page-007.png.png", 0},
      {"old-page-007.png", 0},
      {"page_007.png", 0},
      {"page--07.png", 0},
      {"page-+07.png", 0},
      {"page- 07.png", 0},
      {"page-0x7.png", 0},
      {"page-007", 0},
      {".png", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.page, PngNamePage(c.name));
  }
  // Every name written is read back as its page.
  for (int64_t page : {1, 10, 100, 999, 1000, 65536}) {
    EXPECT_EQ(page, PngNamePage(PreviewPngName("", page)));
  }
}

}  // namespace
