#include "print/template_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "print/add_lines.h"
#include "print/area.h"
#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using TemplateFieldsTest = PrinterTest;

class TemplateTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    Open("out.doc");
    // Thursday 5 March 1992, 14:07:09, page 5.
    dateTimeSnapshot = DateTimeSnapshot{1992, 3, 5, 4, 14, 7, 9};
    printerState.pageNumber = 5;
  }

  // What one template line writes, without its line end.
  std::string Expand(const std::string& line) {
    const size_t before = Written().size();
    printerState.linesToGo = 1;
    EmitFieldLine(line.c_str());
    return Written().substr(before);
  }
};

TEST_F(TemplateTest, Examples) {
  struct Case {
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {"~MMMM DDDD, YYYY~", "March  5th, 1992"},
      {"~hh:mm:ss~", "14:07:09"},
      {"~hh:mm:ss a~", "02:07:09 p"},
      {"~WWW, DD MMM YY~", "Thu, 05 Mar 92"},
      {"~WWWW~", "Thursday"},
      {"~MM/DD/YY~", "03/05/92"},
      {"~DD.MM.YYYY~", "05.03.1992"},
      {"~DMMD~", "0503"},
      {"~DDD~", "DDD"},
      {"~M~", "M"},
      {"~hhh~", "hhh"},
      {"Page: ~####~", "Page:     5 "},
      {"~@###~", " 0005 "},
      {"~****~", " ***5 "},
      {"~##@#~", "   05 "},
      {"~12~", "  "},
      // Three m (two of them in "am"): the minutes have no form; a gives p.
      {"~hh:mm am~", "02:mm pm"},
      // The M of Manual, beyond the field, makes it a date field.
      {"Page ~###~ of the Manual", "Page ### of the Manual"},
      // Skips cross the closing tilde; writing resumes after it.
      {"~MM M~ and ~hh~", "MarMarpnd  and 14"},
      {"\xC4\xC4 x", "\xC4\xC4 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Expand(c.line), c.written);
  }
}

TEST_F(TemplateTest, TwelveHourForms) {
  struct Case {
    int hour;
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {0, "~hh a~", "00 a"}, {12, "~hh a~", "12 a"}, {13, "~hh a~", "01 p"}, {23, "~hh a~", "11 p"},
      {9, "~hh p~", "09 "},  {14, "~hh p~", "02 p"}, {14, "~hh~", "14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ' ' << c.line);
    dateTimeSnapshot.hour = static_cast<uint8_t>(c.hour);
    EXPECT_EQ(Expand(c.line), c.written);
  }
}

TEST_F(TemplateTest, TwoDigitYears) {
  const struct {
    uint16_t year;
    const char* written;
  } cases[] = {{1999, "99"}, {2000, "00"}, {2005, "05"}};
  for (const auto& c : cases) {
    dateTimeSnapshot.year = c.year;
    EXPECT_EQ(Expand("~YY~"), c.written) << c.year;
  }
}

TEST_F(TemplateTest, PageNumbers) {
  printerState.pageNumber = 123;
  EXPECT_EQ(Expand("Page: ~####~"), "Page:   123 ");
  EXPECT_EQ(Expand("~#~"), " 123 ");  // wider than its field: written in full
  printerState.pageNumber = 5;
  EXPECT_EQ(Expand("~**#~"), " **5 ");
  // The marks are looked for on the rest of the line, past the field's end.
  EXPECT_EQ(Expand("~ab~ x@"), " 05  x@");
  printerState.pageNumber = -7;
  EXPECT_EQ(Expand("~@###~"), " 00-7 ");
}

TEST_F(TemplateTest, FieldsRunningOffTheLineStopThere) {
  EXPECT_EQ(Expand("a~hh"), "a14");
  EXPECT_EQ(Expand("x~##"), "x  5 ");
  EXPECT_EQ(Expand("~Wk WWW"), "ThursdayThursday");
  EXPECT_EQ(Expand("~"), "  ");
  EXPECT_EQ(Expand("~@"), " 5 ");
}

TEST_F(TemplateTest, ControlCodesGoToTheDevice) {
  EXPECT_EQ(Expand("\x02\x1C"
                   "a\r\n"),
            "\x02\x1C"
            "a");
}

TEST_F(TemplateTest, LineEndsFollowLinesToGo) {
  const size_t before = Written().size();
  printerState.linesToGo = 2;
  EmitFieldLine("a");
  EmitFieldLine("b");      // the line in the area size's position: no line end
  EmitFieldLine(nullptr);  // beyond it: a line end again
  EXPECT_EQ(Written().substr(before), "a\r\nb\r\n");
  printerState.linesToGo = 1;
  EmitFieldLine(nullptr);  // an absent text at the last position writes nothing
  EXPECT_EQ(Written().substr(before), "a\r\nb\r\n");
}

// A header written again writes what its lines write now: the memory of
// the last page's bytes must follow a text changed in place (same length),
// the date, the lines to go and the page number.
TEST_F(TemplateTest, AreasWrittenAgainFollowTheirLines) {
  AreaAddLine(AREA_HEADER, "a ~hh~");
  AreaAddLine(AREA_HEADER, "b");
  AreaAddLine(AREA_FOOTER, "p~##~");
  LineNode *last, *first;
  AreaGet(AREA_HEADER, &last, &first);
  struct Step {
    void (*change)(LineNode* last);
    int area;
    int16_t linesToGo;
    const char* expected;
  };
  // Each area ends in its empty current line.
  const Step steps[] = {
      {[](LineNode*) {}, AREA_HEADER, 4, "a 14\r\nb\r\n\r\n"},
      {[](LineNode*) {}, AREA_HEADER, 4, "a 14\r\nb\r\n\r\n"},
      {[](LineNode* line) { line->prev->text[0] = 'c'; }, AREA_HEADER, 4, "a 14\r\nc\r\n\r\n"},
      {[](LineNode*) { dateTimeSnapshot.hour = 15; }, AREA_HEADER, 4, "a 15\r\nc\r\n\r\n"},
      {[](LineNode*) {}, AREA_HEADER, 2, "a 15\r\nc\r\n"},
      {[](LineNode*) {}, AREA_FOOTER, 2, "p  5 \r\n"},
      {[](LineNode*) { printerState.pageNumber = 6; }, AREA_FOOTER, 2, "p  6 \r\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    step.change(last);
    const size_t before = Written().size();
    printerState.linesToGo = step.linesToGo;
    EmitFieldArea(step.area);
    EXPECT_EQ(Written().substr(before), step.expected);
    EXPECT_EQ(printerState.linesToGo, step.linesToGo - (step.area == AREA_HEADER ? 3 : 2));
  }
}

// On a printer a control code switches its function on and off in turn:
// the same header writes other bytes on the next page, and others again
// than on a plain file, where the code goes as it is.
TEST_F(TemplateFieldsTest, AreasWrittenAgainOnAPrinterSendTheirCodesAgain) {
  Open("out.prn");
  AreaAddLine(AREA_HEADER, "\x02x");
  const size_t before = Written().size();
  for (const int16_t isDevice : {0, 1, 1}) {
    printerState.isDevice = isDevice;
    printerState.linesToGo = 4;
    EmitFieldArea(AREA_HEADER);
  }
  EXPECT_EQ(Written().substr(before), "\x02x\r\n\r\n[Ex\r\n\r\n]ex\r\n\r\n");
}

TEST(OrdinalSuffixTest, Days) {
  const struct {
    int day;
    const char* suffix;
  } cases[] = {{1, "st"}, {21, "st"}, {31, "st"}, {2, "nd"},  {22, "nd"}, {3, "rd"}, {23, "rd"},
               {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {24, "th"}, {30, "th"}};
  for (const auto& c : cases) EXPECT_STREQ(OrdinalSuffix(c.day), c.suffix) << c.day;
}

TEST(CaptureDateTimeTest, SourceDateEpochIsUtc) {
  SetEnvironment("SOURCE_DATE_EPOCH", "699804429");
  CaptureDateTime();
  SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
  const DateTimeSnapshot& t = dateTimeSnapshot;
  EXPECT_EQ(t.year, 1992);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.weekday, 4);
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 7);
  EXPECT_EQ(t.second, 9);
}

}  // namespace
