/*
 * Checks the page geometry and the line counts that the print job keeps in the shared
 * printerState. Load supplies header and footer sizes and paper measures, PrinterOpen derives
 * widths and capacity from them, and PrinterSetLayout then alters margins and gaps. Because the
 * state is shared, the table tests call StartOver before each row's job.
 */
#include <gtest/gtest.h>

#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using PrinterStateTest = PrinterTest;

// Half an inch of the width is not used: 7.5 in at 10 cpi gives (7.5 - 0.5) x 10 = 70 columns. The
// length counts in full, 10.0 x 8 = 80 lines, of which header 4 and footer 2 leave 74 for the
// body.
TEST_F(PrinterStateTest, GeometryFollowsPaperPitchAndSpacing) {
  struct Case {
    double width, length;
    int16_t cpi, lpi;
    int16_t pageWidth, pageLength, bodyCapacity;
  };
  const Case cases[] = {
      {7.5, 10.0, 10, 6, 70, 60, 54},  // the program's own page
      {7.5, 10.0, 12, 6, 84, 60, 54},
      {7.5, 10.0, 17, 6, 119, 60, 54},
      {7.5, 10.0, 10, 8, 70, 80, 74},
      {8.0, 10.0, 17, 6, 127, 60, 54},  // 7.5 x 17 = 127.5 truncates
      {7.5, 10.0, 15, 7, 105, 70, 64},  // odd values enter the formulas as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "in " << c.cpi << "cpi " << c.lpi << "lpi");
    StartOver();
    Load(MarkedDefinitionImage(), 4, 2, c.length, c.width);
    // Opened by hand, because Open would load the default paper size again.
    outputPath_ = Path("out.doc");
    ASSERT_EQ(PrinterOpen(c.cpi, c.lpi, outputPath_.c_str()), 0);
    EXPECT_EQ(printerState.pageWidth, c.pageWidth);
    EXPECT_EQ(printerState.pageLength, c.pageLength);
    EXPECT_EQ(printerState.bodyCapacity, c.bodyCapacity);
    EXPECT_EQ(printerState.lineWidth, c.pageWidth);
    EXPECT_EQ(printerState.topGap, 1);
    EXPECT_EQ(printerState.pageNumber, 1);
    EXPECT_EQ(BodyLinesLeft(), c.bodyCapacity);
  }
}

TEST_F(PrinterStateTest, LayoutSettings) {
  struct Case {
    char letter;
    int16_t value;
    int16_t result, topGap, bottomGap, bodyCapacity, leftMargin, lineWidth;
  };
  // Header 4, footer 2, 60 lines, 70 columns.
  const Case cases[] = {
      {'T', 4, 1, 1, 0, 54, 0, 70},  // equal to the header size acts as one more
      {'T', 5, 1, 1, 0, 54, 0, 70},
      {'T', 8, 4, 4, 0, 54, 0, 70},
      {'T', 2, -2, -2, 0, 54, 0, 70},  // a negative difference is kept
      {'B', 2, 55, 1, 1, 55, 0, 70},   // 60 - 1 - 1 - 4 + 1
      {'B', 5, 53, 1, 3, 53, 0, 70},
      {'B', 58, 1, 1, 56, 1, 0, 70},  // a capacity of exactly 0 becomes 1
      {'l', 5, 5, 1, 0, 54, 5, 70},   // lower case is folded
      {'R', 40, 40, 1, 0, 54, 0, 40},
      {'X', 5, 5, 1, 0, 54, 0, 70},  // unknown letters change nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letter << ' ' << c.value);
    // bottomGap outlives PrinterOpen, so without this the 'B' rows would spoil the rows after
    // them.
    StartOver();
    Open();
    // The result is the new gap for 'T' but the new body capacity for 'B'; 'T' alone leaves the
    // capacity at 54.
    EXPECT_EQ(PrinterSetLayout(c.letter, c.value), c.result);
    EXPECT_EQ(printerState.topGap, c.topGap);
    EXPECT_EQ(printerState.bottomGap, c.bottomGap);
    EXPECT_EQ(printerState.bodyCapacity, c.bodyCapacity);
    EXPECT_EQ(printerState.leftMargin, c.leftMargin);
    EXPECT_EQ(printerState.lineWidth, c.lineWidth);
  }
}

TEST_F(PrinterStateTest, BottomUsesTheTopGapInForce) {
  Open();
  PrinterSetLayout('T', 8);                 // topGap 4
  EXPECT_EQ(PrinterSetLayout('B', 5), 50);  // 60 - 3 - 4 - 4 + 1
}

TEST_F(PrinterStateTest, OpenResetsLayoutButKeepsBottomGap) {
  Load();
  PrinterSetLayout('L', 9);
  PrinterSetLayout('R', 30);
  PrinterSetLayout('B', 5);
  outputPath_ = Path("out.doc");
  ASSERT_EQ(PrinterOpen(10, 6, outputPath_.c_str()), 0);
  EXPECT_EQ(printerState.leftMargin, 0);
  EXPECT_EQ(printerState.lineWidth, 70);
  EXPECT_EQ(printerState.bottomGap, 3);
  // Opening works out the capacity afresh as 60 - 4 - 2 and leaves out the kept gap, with which
  // 'B' 5 gives 53.
  EXPECT_EQ(printerState.bodyCapacity, 54);
}

TEST_F(PrinterStateTest, CountsAndPageNumber) {
  OpenProgramFrame();
  EXPECT_EQ(BodyLineCount(), 0);
  AreaAddLine(AREA_BODY, "one");
  // One added line counts as two here, so 54 - 2 = 52 are left.
  EXPECT_EQ(BodyLineCount(), 2);
  EXPECT_EQ(BodyLinesLeft(), 52);
  EXPECT_EQ(PageNumberSet(41), 41);
  EXPECT_EQ(printerState.pageNumber, 41);
}

TEST_F(PrinterStateTest, LinesLeftIsNotClamped) {
  OpenProgramFrame();
  PrinterSetLayout('B', 58);  // one body line per page
  AreaNewLine(AREA_BODY, AT_END);
  AreaNewLine(AREA_BODY, AT_END);
  AreaNewLine(AREA_BODY, AT_END);
  // The capacity is 1 and the body holds three lines: 1 - 3 = -2.
  EXPECT_EQ(BodyLinesLeft(), -2);
}

}  // namespace
