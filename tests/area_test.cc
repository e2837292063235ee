#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_scan.h"
#include "print/device_output.h"
#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using AreaTest = PrinterTest;

std::string Text(size_t n, char c = 'x') {
  return std::string(n, c);
}

TEST_F(AreaTest, CountFollowsTheLists) {
  OpenProgramFrame();
  AreaNewLine(AREA_HEADER, AT_FRONT);
  LineNode *last, *first;
  AreaGet(AREA_HEADER, &last, &first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, last);
  EXPECT_EQ(printerState.headerCount, 1);

  AreaNewLine(AREA_HEADER, AT_END);
  AreaNewLine(AREA_HEADER, AT_FRONT);
  EXPECT_EQ(printerState.headerCount, 3);
  AreaGet(AREA_HEADER, &last, &first);
  EXPECT_EQ(first->next->next, last);
  EXPECT_EQ(last->prev->prev, first);

  AreaClear(AREA_HEADER);
  AreaGet(AREA_HEADER, &last, &first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(printerState.headerCount, 0);
  AreaClear(AREA_HEADER);  // on an empty area: nothing happens
  EXPECT_EQ(printerState.headerCount, 0);
}

TEST_F(AreaTest, UnknownAreaDoesNothing) {
  OpenProgramFrame();
  AreaNewLine(3, AT_END);
  AreaAppendText(-1, "text");
  AreaAddLine(7, "text");
  EXPECT_EQ(printerState.headerCount + printerState.bodyCount + printerState.footerCount, 0);
}

TEST_F(AreaTest, AppendTextCutsOnlyTextsLongerThanTheLine) {
  struct Case {
    const char* name;
    size_t current;  // bytes already on the current line; 0: an empty line
    size_t added;
    std::string lines;  // the area's texts afterwards
    uint16_t lastLength;
  };
  const Case cases[] = {
      {"69 bytes on an empty line stay there", 0, 69, Text(69) + "|", 69},
      {"70 bytes leave the empty line in front", 0, 70, "<null>|" + Text(70) + "|", 70},
      {"71 bytes are cut to 69 and the marker", 0, 71, "<null>|" + Text(69) + "^|", 70},
      {"39 + 30 stays below the width", 39, 30, Text(39, 'c') + Text(30) + "|", 69},
      {"40 + 30 reaches it: a line of its own", 40, 30, Text(40, 'c') + "|" + Text(30) + "|", 30},
  };
  OpenProgramFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyClear();
    if (c.current == 0) {
      AreaNewLine(AREA_BODY, AT_END);
    } else {
      AreaAppendText(AREA_BODY, Text(c.current, 'c').c_str());
    }
    AreaAppendText(AREA_BODY, Text(c.added).c_str());
    EXPECT_EQ(AreaTexts(AREA_BODY), c.lines);
    EXPECT_EQ(BodyColumn(), c.lastLength);
  }
}

TEST_F(AreaTest, AppendTextOnAnEmptyArea) {
  OpenProgramFrame();
  AreaAppendText(AREA_BODY, "");
  EXPECT_EQ(printerState.bodyCount, 0);  // an empty text creates nothing
  AreaAppendText(AREA_BODY, Text(70).c_str());
  EXPECT_EQ(AreaTexts(AREA_BODY), Text(70) + "|");  // no line yet: no empty line left behind
}

TEST_F(AreaTest, InsertLineCutsAtTheLineWidth) {
  OpenProgramFrame();
  AreaInsertLine(AREA_BODY, Text(69, 'a').c_str());
  AreaInsertLine(AREA_BODY, Text(70, 'b').c_str());
  AreaInsertLine(AREA_BODY, "");
  EXPECT_EQ(AreaTexts(AREA_BODY), Text(69, 'b') + "^|" + Text(69, 'a') + "|");
  LineNode *last, *first;
  AreaGet(AREA_BODY, &last, &first);
  EXPECT_EQ(first->length, 70);
  EXPECT_EQ(last->length, 69);
}

TEST_F(AreaTest, Justification) {
  struct Case {
    const char* name;
    JustifyFn justify;
    int16_t margin;
    uint16_t width;
    std::string source, expected;
  };
  const std::string digits68 = Text(60, 'd') + "12345678";
  const Case cases[] = {
      {"left keeps width - margin bytes", JustifyLeft, 5, 70, digits68,
       "     " + digits68.substr(0, 65)},
      {"left counts control codes as room", JustifyLeft, 5, 10,
       "\x02\x02"
       "abcdef",
       "     \x02\x02"
       "abc"},
      {"left without margin", JustifyLeft, 0, 70, "abc", "abc"},
      {"right ignores the margin", JustifyRight, 5, 70, "abc", Text(67, ' ') + "abc"},
      {"right counts visible bytes only", JustifyRight, 5, 70,
       "\x02"
       "ab",
       Text(68, ' ') + "\x02"
                       "ab"},
      {"centre of 11 bytes", JustifyCentre, 5, 70, Text(11), Text(30, ' ') + Text(11)},
      {"centre of the footer", JustifyCentre, 5, 70, "\x1CPage: ~####~",
       Text(29, ' ') + "\x1CPage: ~####~"},
      {"centre of an odd gap puts the extra blank left", JustifyCentre, 0, 10, "abcd", "   abcd"},
      {"centre of a text wider than the width", JustifyCentre, 0, 10, Text(13), Text(13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printerState.leftMargin = c.margin;
    char buffer[256];
    EXPECT_EQ(std::string(c.justify(c.width, c.source.c_str(), buffer)), c.expected);
  }
}

TEST_F(AreaTest, VisibleLengthSkipsControlCodes) {
  EXPECT_EQ(VisibleLength("\x02\x1C"
                          "ab\xC4\xCD"),
            4);
  EXPECT_EQ(VisibleLength(""), 0);
}

TEST_F(AreaTest, JustifyKeepsTheStoredLength) {
  OpenProgramFrame();
  AreaAppendText(AREA_BODY, "abc");
  AreaJustify(AREA_BODY, JustifyLeft);
  LineNode *last, *first;
  AreaGet(AREA_BODY, &last, &first);
  EXPECT_STREQ(last->text, "     abc");
  EXPECT_EQ(last->length, 3);
  AreaNewLine(AREA_BODY, AT_END);
  AreaJustify(AREA_BODY, JustifyLeft);  // an empty current line stays empty
  EXPECT_EQ(AreaTexts(AREA_BODY), "     abc|<null>|");
}

TEST_F(AreaTest, MarginWiderThanTheLineDoesNotOverrun) {
  OpenProgramFrame();
  PrinterSetLayout('R', 10);
  PrinterSetLayout('L', 200);
  AreaAddLine(AREA_BODY, "abcdefgh");
  EXPECT_EQ(AreaTexts(AREA_BODY), Text(200, ' ') + "|<null>|");
}

// A stored line remembers whether it holds a control code, so that a plain
// one goes out without a look at each byte: for every way a line is built,
// the line goes out as the byte-by-byte output writes its text.
TEST_F(AreaTest, LineGoesOutAsItsTextDoesByteByByte) {
  struct Case {
    const char* name;
    std::vector<std::string> appends;  // onto one body line
    bool controls;
  };
  const Case cases[] = {
      {"plain text", {"plain"}, false},
      {"a function code",
       {"a\x02"
        "b"},
       true},
      {"a line feed at the end", {"abc\n"}, false},
      {"a line feed that a second text puts inside", {"ab\n", "c"}, true},
      {"a code in front of the cut", {Text(30) + "\x02" + Text(50)}, true},
      {"a lone carriage return", {"a\rb"}, true},
      {"two plain texts", {"ab", "cd\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenProgramFrame(".prn");
    AreaNewLine(AREA_BODY, AT_END);
    for (const std::string& text : c.appends) AreaAppendText(AREA_BODY, text.c_str());
    LineNode *line, *first;
    AreaGet(AREA_BODY, &line, &first);
    EXPECT_EQ(line->controls, c.controls);
    // Both outputs start from the same functions switched on.
    uint8_t attributes[sizeof printerState.attributeOn];
    std::memcpy(attributes, printerState.attributeOn, sizeof attributes);
    const size_t before = Written().size();
    EmitBodyNode(line);
    const std::string asStored = Written().substr(before);
    std::memcpy(printerState.attributeOn, attributes, sizeof attributes);
    EmitBodyBytes(line->text, line->bytes);
    EXPECT_EQ(Written().substr(before + asStored.size()), asStored);
    StartOver();
  }
}

// A body line added left-justified behind an empty current line in one
// call (AreaAppendJustified) must give what appending, justifying and
// starting a new line give one after the other: the same lines, bytes, cut
// bytes, and output, for margins of 0 to 17. The controls hint alone may
// differ, so the lines are compared as they go out.
TEST_F(AreaTest, BodyLineJustifiedInOneCallAsAppendedThenJustified) {
  struct Result {
    std::string lines;  // each line's fields and text, as bytes
    int16_t count;
    uint64_t cut;
    std::string output;
  };
  // What the body holds, and what EmitBodyNode writes for it (taken from
  // the output block and then forgotten, from the same functions switched
  // on and the same line of the page each time).
  const auto Body = [](uint64_t cutBefore) {
    Result result{"", printerState.bodyCount, printerState.textBytesCut - cutBefore, ""};
    LineNode *last, *line;
    AreaGet(AREA_BODY, &last, &line);
    for (; line != nullptr; line = line->next) {
      result.lines += std::to_string(line->length) + " " + std::to_string(line->bytes) +
                      (line->markerEnds ? " marker " : " ") +
                      (line->text == nullptr ? "<null>" : std::string(line->text, line->bytes)) +
                      "|";
    }
    uint8_t attributes[sizeof printerState.attributeOn];
    std::memcpy(attributes, printerState.attributeOn, sizeof attributes);
    const int16_t printed = printerState.printedLines;
    const size_t fill = outputFill;
    EmitBodyNodes();
    result.output.assign(reinterpret_cast<const char*>(outputBlock) + fill, outputFill - fill);
    outputFill = fill;
    printerState.printedLines = printed;
    std::memcpy(printerState.attributeOn, attributes, sizeof attributes);
    return result;
  };
  const auto InOneCall = [&](const std::string& text) {
    BodyClear();
    AreaNewLine(AREA_BODY, AT_END);
    const uint64_t cutBefore = printerState.textBytesCut;
    AreaAppendJustified(AREA_BODY, text.data(), text.size(), JustifyLeft);
    return Body(cutBefore);
  };
  const auto OneAfterTheOther = [&](const std::string& text) {
    BodyClear();
    AreaNewLine(AREA_BODY, AT_END);
    const uint64_t cutBefore = printerState.textBytesCut;
    AreaAppendBytes(AREA_BODY, text.data(), text.size());
    AreaJustify(AREA_BODY, JustifyLeft);
    AreaNewLine(AREA_BODY, AT_END);
    return Body(cutBefore);
  };

  OpenProgramFrame(".prn");
  std::mt19937 random(3);
  const char codes[] = {'\x02', '\x15', '\t', '\n'};
  for (const int16_t width : {0, 1, 5, 10, 70, 131}) {
    for (const int16_t margin : {0, 1, 5, 8, 16, 17}) {
      PrinterSetLayout('R', width);
      PrinterSetLayout('L', margin);
      for (size_t n = 0; n <= 140; ++n) {
        for (int round = 0; round < 4; ++round) {
          std::string text(n, ' ');
          for (char& c : text) {
            const unsigned draw = random() % 16;
            c = draw < 13 ? static_cast<char>('a' + random() % 26) : codes[random() % 3];
          }
          // Every other text ends its line; now and then a line feed stands
          // inside one.
          if (round % 2 == 1 && n != 0) text.back() = '\n';
          if (round == 2 && n > 1) text[random() % (n - 1)] = codes[3];
          SCOPED_TRACE("width " + std::to_string(width) + ", margin " + std::to_string(margin) +
                       ", text " + testing::PrintToString(text));
          // Each way in turn first, so that either takes lines kept from the
          // other.
          const Result expected = round < 2 ? OneAfterTheOther(text) : Result{};
          const Result oneCall = InOneCall(text);
          const Result general = round < 2 ? expected : OneAfterTheOther(text);
          EXPECT_EQ(oneCall.lines, general.lines);
          EXPECT_EQ(oneCall.count, general.count);
          EXPECT_EQ(oneCall.cut, general.cut);
          EXPECT_EQ(oneCall.output, general.output);
        }
      }
    }
  }
}

}  // namespace
