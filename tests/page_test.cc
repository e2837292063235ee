#include <gtest/gtest.h>

#include <string>

#include "print/template_fields.h"
#include "printer_fixture.h"

namespace {

const std::string CRLF = "\r\n";

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

std::string Rows(size_t n, const std::string& row = "") {
  std::string rows;
  for (size_t i = 0; i < n; ++i) rows += row + CRLF;
  return rows;
}

class PageTest : public PrinterTest {
 protected:
  // The program's page frame, as the documenter sets it up.
  void OpenFrame(const std::string& outputName = "out.doc") {
    OpenProgramFrame(outputName);
    dateTimeSnapshot = DateTimeSnapshot{1992, 3, 5, 4, 14, 7, 9};
    AreaAddLine(AREA_HEADER, ("\x02\x1C~MMMM DDDD, YYYY~" + Blanks(35) + "~hh:mm:ss~").c_str());
    AreaAddLine(AREA_HEADER, " ");
    AreaAddLineCentred(AREA_HEADER, "MY PROGRAM DOC ");
    AreaAddLine(AREA_HEADER, "\x02 ");
    AreaAddLineCentred(AREA_FOOTER, "\x1CPage: ~####~");
  }

  // The four header rows of the frame; the empty fifth line ends row 4.
  static std::string HeaderRows() {
    return "     \x02\x1CMarch  5th, 1992" + Blanks(35) + "14:07:09" + CRLF + Blanks(6) + CRLF +
           Blanks(28) + "MY PROGRAM DOC " + CRLF + "     \x02 " + CRLF;
  }

  static std::string FooterRows(int page) {
    return Blanks(29) + "\x1CPage:" + Blanks(5 - std::to_string(page).size() + 1) +
           std::to_string(page) + " " + CRLF + "\f";
  }
};

TEST_F(PageTest, ProgramPageRows) {
  OpenFrame();
  AreaAddLine(AREA_BODY, "hello");
  PagePrint();
  // Rows 5-58: the finished line, the empty current line, 52 padding lines.
  const std::string page = HeaderRows() + "     hello" + CRLF + Rows(53) + FooterRows(1);
  const std::string written = WrittenAfterOpen();
  EXPECT_EQ(written, page) << DescribeDifference(page, written);
  EXPECT_EQ(printerState.pageNumber, 2);
  EXPECT_EQ(printerState.bodyCount, 0);
  EXPECT_EQ(printerState.printedLines, 0);
  // Header and footer keep their lines for the next page.
  EXPECT_EQ(printerState.headerCount, 5);
  EXPECT_EQ(printerState.footerCount, 2);
}

TEST_F(PageTest, FullBodyPrintsBeforeTheFiftyFourthLine) {
  OpenFrame();
  for (int i = 1; i <= 53; ++i) AreaAddLine(AREA_BODY, std::to_string(i).c_str());
  EXPECT_EQ(WrittenAfterOpen(), "");
  AreaAddLine(AREA_BODY, "54");
  std::string body;
  for (int i = 1; i <= 53; ++i) body += "     " + std::to_string(i) + CRLF;
  const std::string page = HeaderRows() + body + CRLF + FooterRows(1);
  const std::string written = WrittenAfterOpen();
  EXPECT_EQ(written, page) << DescribeDifference(page, written);
  EXPECT_EQ(AreaTexts(AREA_BODY), "     54|<null>|");
  PrinterClose();
  PrinterPlace();
  const std::string second = HeaderRows() + "     54" + CRLF + Rows(53) + FooterRows(2);
  EXPECT_EQ(ReadFileBytes(outputPath_).substr(3 + page.size()), second);
}

TEST_F(PageTest, EmptiedFooterIsPaddedToTwoEmptyRows) {
  OpenFrame();
  FooterClear();
  AreaAddLine(AREA_BODY, "x");
  PagePrint();
  const std::string written = WrittenAfterOpen();
  EXPECT_EQ(written.substr(written.size() - 5), "\r\n\r\n\f");  // last body row, row 59, FF
  EXPECT_EQ(printerState.footerCount, 2);
}

TEST_F(PageTest, EmptyBodyPrintsNothing) {
  OpenFrame();
  PagePrint();
  EXPECT_EQ(WrittenAfterOpen(), "");
  EXPECT_EQ(printerState.pageNumber, 1);
  AreaAddLine(AREA_BODY, "x");
  PagePrint();
  const size_t once = WrittenAfterOpen().size();
  PagePrint();
  EXPECT_EQ(WrittenAfterOpen().size(), once);
}

TEST_F(PageTest, TopGapInsertsBlankLinesWithoutMargin) {
  Open();
  PrinterSetLayout('T', 6);  // topGap 2... header 4: 6 - 4 = 2
  PrinterSetLayout('T', 7);  // topGap 3
  AreaNewLine(AREA_BODY, AT_END);
  AreaAppendText(AREA_BODY, "a");
  AreaNewLine(AREA_BODY, AT_END);
  AreaAppendText(AREA_BODY, "b");
  AreaNewLine(AREA_BODY, AT_END);
  AreaAppendText(AREA_BODY, "c");
  PagePrint();
  // No header or footer lines: 4 padded header rows (the 4th without line
  // end), 2 blank lines, 3 lines, 49 empty lines, 2 footer rows.
  const std::string page =
      Rows(3) + "" + CRLF + CRLF + "a" + CRLF + "b" + CRLF + "c" + CRLF + Rows(49) + CRLF + "\f";
  EXPECT_EQ(WrittenAfterOpen(), page) << DescribeDifference(page, WrittenAfterOpen());
}

TEST_F(PageTest, ShortHeaderIsPaddedAndTheBodyStartsOnItsLastRow) {
  Open();
  AreaAddLine(AREA_HEADER, "h1");
  AreaAddLine(AREA_HEADER, "h2");  // 3 lines with the empty current one
  AreaAddLine(AREA_BODY, "b");
  PagePrint();
  const std::string written = WrittenAfterOpen();
  EXPECT_EQ(written.substr(0, 15), "h1\r\nh2\r\n\r\nb\r\n\r\n");
}

TEST_F(PageTest, OverfullBodyIsPrintedWhole) {
  Open();
  for (int i = 0; i < 60; ++i) AreaNewLine(AREA_BODY, AT_END);
  PagePrint();
  // 4 header rows (3 ended), 60 body lines, the 60th without line end.
  const std::string page = Rows(3) + Rows(59) + CRLF + "\f";
  EXPECT_EQ(WrittenAfterOpen(), page) << DescribeDifference(page, WrittenAfterOpen());
}

TEST_F(PageTest, CentreVertically) {
  Open();
  for (int i = 0; i < 10; ++i) AreaNewLine(AREA_BODY, AT_END);
  BodyCentreVertically();
  EXPECT_EQ(printerState.bodyCount, 32);  // 22 blank lines at the top
  LineNode *last, *first;
  AreaGet(AREA_BODY, &last, &first);
  EXPECT_STREQ(first->text, "\n");
  for (int i = 0; i < 22; ++i) AreaNewLine(AREA_BODY, AT_END);
  BodyCentreVertically();  // full: nothing
  EXPECT_EQ(printerState.bodyCount, 54);
}

}  // namespace
