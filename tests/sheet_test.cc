#include "preview/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Composed {
  SheetSummary summary;
  std::vector<Sheet> sheets;
};

// The sheets of a manual with bare codes.
Composed Compose(const std::string& manual, const Paper& paper = PAPER_LETTER,
                 PrinterModel model = PrinterModel::DOT_MATRIX) {
  Composed composed;
  CodeReader reader(reinterpret_cast<const uint8_t*>(manual.data()), manual.size());
  composed.summary = SheetsCompose(&reader, paper, model, [&](const Sheet& sheet) {
    composed.sheets.push_back(sheet);
    return true;
  });
  return composed;
}

TEST(SheetTest, CellsFollowPitchAndLineSpacing) {
  struct Case {
    std::string manual;  // the cell of its last character is looked at
    double x, y, width, height;
  };
  const double cpi17 = 72.0 / 17;
  const Case cases[] = {
      {"A", 36, 36, 7.2, 12},
      {"AB", 43.2, 36, 7.2, 12},
      {"AB\r\nC", 36, 48, 7.2, 12},
      {"AB\rC", 36, 36, 7.2, 12},  // a carriage return alone prints over the row
      {"AB\nC", 36, 48, 7.2, 12},  // a line feed starts the next row at its start
      {"\x03"
       "AB",
       42, 36, 6, 12},  // 12 characters per inch
      {"\x06"
       "AB",
       36 + cpi17, 36, cpi17, 12},
      {"\x03"
       "A\x03"
       "B",
       42, 36, 7.2, 12},  // 12 off is 10 again
      {"\x06\x06\x1c"
       "AB",
       43.2, 36, 7.2, 12},
      // 8 lines per inch: the rows closer, the characters as high, from
      // the line feed after the code on.
      {"\x0b"
       "A\r\nB\r\nC",
       36, 54, 7.2, 12},
      {"A\x0b"
       "B",
       43.2, 36, 7.2, 12},
      {"A\x0b"
       "B\r\nC",
       36, 45, 7.2, 12},
      {"\x0b"
       "A\r\n\x01"
       "B\r\nC",
       36, 57, 7.2, 12},
      {"\x17"
       "AB",
       50.4, 36, 14.4, 12},  // double width: two cells each
      {"\x17"
       "A\x17"
       "B",
       50.4, 36, 7.2, 12},
      {"\x03\x0b\x17"
       "A\x12"
       "B",
       36 + 12, 36, 7.2, 12},  // initialise: 10 and 6 again
      // A TAB goes to the next multiple of 8 columns of the pitch from the
      // row's start, from a tab stop to the next one.
      {"Tab:\tA", 36 + 57.6, 36, 7.2, 12},
      {"     Tab:\tA", 36 + 115.2, 36, 7.2, 12},
      {"12345678\tA", 36 + 115.2, 36, 7.2, 12},
      {"\t\tA", 36 + 115.2, 36, 7.2, 12},
      {"abcdefghij\rab\tA", 36 + 57.6, 36, 7.2, 12},
      {"\x03"
       "Tab:\tA",
       36 + 48, 36, 6, 12},
      {"\x03"
       "abcde\x03\tA",
       36 + 57.6, 36, 7.2, 12},  // 5 columns of 12 cpi are 4.2 of 10
      {"\x17"
       "AB\x17\tA",
       36 + 57.6, 36, 7.2, 12},  // a double-width character takes two columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    const Composed composed = Compose(c.manual);
    ASSERT_EQ(composed.sheets.size(), 1u);
    const Cell& cell = composed.sheets[0].cells.back();
    EXPECT_DOUBLE_EQ(cell.x, c.x);
    EXPECT_DOUBLE_EQ(cell.y, c.y);
    EXPECT_DOUBLE_EQ(cell.width, c.width);
    EXPECT_DOUBLE_EQ(cell.height, c.height);
  }
}

TEST(SheetTest, FunctionsRunOnUntilSwitchedOff) {
  struct Case {
    std::string manual;
    uint16_t styles[3];  // of its three characters
  };
  const Case cases[] = {
      {"a\x02"
       "b\x02"
       "c",
       {0, STYLE_BOLD, 0}},
      {"\x15"
       "a b\x15",
       {STYLE_UNDERLINE, STYLE_UNDERLINE, STYLE_UNDERLINE}},  // blanks too
      {"\x02"
       "a\r\n\x0c"
       "b\x19"
       "c",
       {STYLE_BOLD, STYLE_BOLD, STYLE_BOLD | STYLE_ITALIC}},
      {"\x14"
       "a\x14\x10"
       "b\x10\x18"
       "c",
       {STYLE_SUPERSCRIPT, STYLE_SUBSCRIPT, STYLE_STRIKEOUT}},
      {"\x0e"
       "a\x17"
       "b\x12"
       "c",
       {STYLE_LETTER_QUALITY, STYLE_LETTER_QUALITY | STYLE_DOUBLE_WIDTH, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    const Composed composed = Compose(c.manual);
    std::vector<uint16_t> styles;
    for (const Sheet& sheet : composed.sheets) {
      for (const Cell& cell : sheet.cells) styles.push_back(cell.style);
    }
    ASSERT_EQ(styles.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(styles[i], c.styles[i]) << "character " << i;
  }
}

TEST(SheetTest, LaserJetMovesForScriptsAndHasOneUprightFace) {
  struct Case {
    std::string manual;  // the cell of its last character is looked at
    double x, y, width;
    uint16_t style;
  };
  const double cpi1666 = 72.0 / 16.66;
  const uint16_t courier = STYLE_LASERJET;
  const Case cases[] = {
      {"\x06"
       "AB",
       36 + cpi1666, 36, cpi1666, courier},  // Line Printer's 16.66 characters per inch
      {"\x06"
       "A\x06"
       "B",
       36 + cpi1666, 36, 7.2, courier},
      // Half a line up and down, at full size; back when switched off.
      {"a\x14"
       "b",
       43.2, 30, 7.2, courier},
      {"a\x14"
       "b\x14"
       "c",
       50.4, 36, 7.2, courier},
      {"a\x10"
       "b",
       43.2, 42, 7.2, courier},
      {"\x0b"
       "a\x14"
       "b",
       43.2, 31.5, 7.2, courier},  // half of 1/8 inch
      // The moves are the paper's: a line feed goes on from where they
      // left the row.
      {"\x14"
       "a\r\nb\x14\r\nc",
       36, 60, 7.2, courier},
      {"a\x19"
       "b",
       43.2, 36, 7.2, courier},  // italic prints upright
      {"a\x0e"
       "b",
       43.2, 36, 7.2, courier},  // in one quality
      {"\x02\x15"
       "a",
       36, 36, 7.2, courier | STYLE_BOLD | STYLE_UNDERLINE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    const Composed composed = Compose(c.manual, PAPER_LETTER, PrinterModel::LASERJET);
    ASSERT_EQ(composed.sheets.size(), 1u);
    const Cell& cell = composed.sheets[0].cells.back();
    EXPECT_DOUBLE_EQ(cell.x, c.x);
    EXPECT_DOUBLE_EQ(cell.y, c.y);
    EXPECT_DOUBLE_EQ(cell.width, c.width);
    EXPECT_DOUBLE_EQ(cell.height, 12);
    EXPECT_EQ(cell.style, c.style);
  }
}

TEST(SheetTest, FormFeedsEndSheets) {
  struct Case {
    std::string manual;
    long sheets;
  };
  const Case cases[] = {
      {"", 0},
      {"\x12\x01\x1c", 0},
      {"\r\n\r\n", 0},  // line ends alone print nothing
      {"a", 1},         // text without a form feed
      {"a\x0c", 1},
      {"a\x0c\r\n", 1},
      {"a\x0c"
       " ",
       2},               // a blank after the last form feed is text
      {"a\x0c\x0c", 2},  // an empty sheet between two form feeds
      {"\x0c", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    const Composed composed = Compose(c.manual);
    EXPECT_EQ(composed.summary.sheets, c.sheets);
    EXPECT_EQ(static_cast<long>(composed.sheets.size()), c.sheets);
  }
  // Each sheet starts at the top-left of the printed area again.
  const Composed composed = Compose(
      "ab\r\ncd\x0c"
      "e");
  ASSERT_EQ(composed.sheets.size(), 2u);
  EXPECT_DOUBLE_EQ(composed.sheets[1].cells[0].x, 36);
  EXPECT_DOUBLE_EQ(composed.sheets[1].cells[0].y, 36);
}

TEST(SheetTest, WhatPassesTheSheetsEdgesIsCutAndCounted) {
  struct Case {
    const Paper* paper;
    const char* opening;
    int rows, columns;
    size_t cells;
    long cutRows, cutCharacters;
  };
  // Letter: 63 rows of 1/6 inch (84 of 1/8 inch) and 80 columns of 1/10
  // inch below and beside the half-inch margin; A4: 67 rows and 77
  // columns.
  const Case cases[] = {
      {&PAPER_LETTER, "", 63, 80, 63 * 80, 0, 0},
      {&PAPER_LETTER, "", 65, 81, 63 * 80, 2, 63},
      {&PAPER_LETTER, "\x0b", 85, 10, 84 * 10, 1, 0},
      {&PAPER_A4, "", 70, 80, 67 * 77, 3, 67 * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.columns);
    std::string manual = c.opening;
    for (int row = 0; row < c.rows; ++row) manual += std::string(c.columns, 'x') + "\r\n";
    const Composed composed = Compose(manual, *c.paper);
    ASSERT_EQ(composed.sheets.size(), 1u);
    EXPECT_EQ(composed.sheets[0].cells.size(), c.cells);
    EXPECT_EQ(composed.summary.cutRows, c.cutRows);
    EXPECT_EQ(composed.summary.cutCharacters, c.cutCharacters);
  }
}

TEST(SheetTest, StrayNulStopsTheReading) {
  const Composed composed = Compose(std::string("ab\0c\x0c", 5));
  EXPECT_TRUE(composed.summary.strayNul);
  EXPECT_EQ(composed.summary.strayNulOffset, 2u);
  EXPECT_TRUE(composed.sheets.empty());
}

TEST(SheetTest, SinkStops) {
  const std::string manual =
      "a\x0c"
      "b\x0c"
      "c\x0c";
  CodeReader reader(reinterpret_cast<const uint8_t*>(manual.data()), manual.size());
  int calls = 0;
  const SheetSummary summary = SheetsCompose(&reader, PAPER_LETTER, PrinterModel::DOT_MATRIX,
                                             [&](const Sheet&) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(summary.stopped);
}

}  // namespace
