#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using AddLinesTest = PrinterTest;

TEST_F(AddLinesTest, AddLineFinishesTheLineAndOpensAnother) {
  OpenProgramFrame();
  AreaAddLine(AREA_BODY, "hello");
  EXPECT_EQ(AreaTexts(AREA_BODY), "     hello|<null>|");
  EXPECT_EQ(printerState.bodyCount, 2);
  AreaAddLine(AREA_BODY, "");  // an empty current line stays empty
  EXPECT_EQ(AreaTexts(AREA_BODY), "     hello|<null>|<null>|");
}

TEST_F(AddLinesTest, AddLineJustifiesTextAddedBefore) {
  OpenProgramFrame();
  AreaAddText(AREA_BODY, "Main Menu");
  AreaAddText(AREA_BODY, "  (");
  AreaAddLineRight(AREA_BODY, ")");
  AreaAddLineCentred(AREA_BODY, "ab");
  EXPECT_EQ(AreaTexts(AREA_BODY),
            std::string(57, ' ') + "Main Menu  ()|" + std::string(34, ' ') + "ab|<null>|");
}

TEST_F(AddLinesTest, HeaderBeyondItsSizeStartsAgain) {
  OpenProgramFrame();
  for (const char* text : {"1", "2", "3", "4"}) AreaAddLine(AREA_HEADER, text);
  EXPECT_EQ(printerState.headerCount, 5);
  AreaAddLine(AREA_HEADER, "5");
  EXPECT_EQ(AreaTexts(AREA_HEADER), "     5|<null>|");
  AreaAddLineCentred(AREA_FOOTER, "f1");
  AreaAddLine(AREA_FOOTER, "f2");
  AreaAddLine(AREA_FOOTER, "f3");
  EXPECT_EQ(AreaTexts(AREA_FOOTER), "     f3|<null>|");
}

TEST_F(AddLinesTest, BodyNewLines) {
  OpenProgramFrame();
  BodyNewLines(0);
  BodyNewLines(-1);
  EXPECT_EQ(printerState.bodyCount, 0);
  AreaAddText(AREA_BODY, "title");
  BodyNewLines(3);
  // The first line end finishes the open line; blank lines carry the margin.
  EXPECT_EQ(AreaTexts(AREA_BODY), "     title\n|     \n|     \n|<null>|");
}

TEST_F(AddLinesTest, BodyTabTo) {
  OpenProgramFrame();
  EXPECT_EQ(BodyColumn(), 0);
  AreaAddText(AREA_BODY, "twelve bytes");
  BodyTabTo(40);
  EXPECT_EQ(BodyColumn(), 40);
  BodyTabTo(40);  // already there
  BodyTabTo(30);  // behind the line
  EXPECT_EQ(BodyColumn(), 40);
  BodyTabTo(70);  // not below the line width
  EXPECT_EQ(BodyColumn(), 40);
  AreaAddText(AREA_BODY, "   7");
  BodyTabTo(50);
  AreaAddText(AREA_BODY, "  12");
  EXPECT_EQ(BodyColumn(), 54);
  EXPECT_EQ(AreaTexts(AREA_BODY), "twelve bytes" + std::string(28, ' ') + "   7      " + "  12|");
}

TEST_F(AddLinesTest, BodyTabToBeyondTwoHundredColumns) {
  OpenProgramFrame();
  PrinterSetLayout('R', 1000);
  AreaAddText(AREA_BODY, "x");
  BodyTabTo(500);
  EXPECT_EQ(BodyColumn(), 500);
}

TEST_F(AddLinesTest, TextThatFillsTheBodyPrintsThePage) {
  OpenProgramFrame();
  for (int i = 0; i < 53; ++i) AreaAddLine(AREA_BODY, "x");
  EXPECT_EQ(printerState.pageNumber, 1);
  AreaAddText(AREA_BODY, "title");  // make-room prints the full body first
  EXPECT_EQ(printerState.pageNumber, 2);
  EXPECT_EQ(AreaTexts(AREA_BODY), "title|");
}

}  // namespace
