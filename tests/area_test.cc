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

// A body line added by AreaAppendPlainLine behind an empty current line is
// kept as a plain line: its written bytes in the body's block, not a line of
// the list. Whatever comes after, the job must go as it goes when the line
// is appended, justified and ended one step after the other: random scripts
// of plain lines among the other operations on the body, run once each way
// on a fresh job, with the same reads after every step (column, count, cut
// bytes, the page's printed lines), the same lines when the body is read
// and the same bytes written. The page settings vary per script: widths,
// margins up to past the blanks kept in front of a stored text, top and
// bottom gaps, and pages short enough that a body that was never printed
// runs past the page's last line.
TEST_F(AreaTest, PlainLinesGoAsAppendedJustifiedAndEndedLines) {
  enum Op {
    PLAIN,         // a plain line: AreaAppendPlainLine, or the three steps
    ADD_TEXT,      // AreaAddText
    APPEND,        // AreaAppendBytes
    ADD_CODED,     // AreaAddLine of a text with a function code
    NEW_LINES,     // BodyNewLines, or each line in the three steps
    INSERT,        // AreaInsertLine
    NEW_AT_END,    // AreaNewLine(AT_END)
    NEW_AT_FRONT,  // AreaNewLine(AT_FRONT)
    TAB,           // BodyTabTo
    MAKE_ROOM,     // AreaMakeRoom
    PRINT,         // PagePrint
    CLEAR,         // AreaClear
    READ,          // the body's lines, read through AreaGet
  };
  struct Step {
    Op op;
    std::string text;
    char asBlank;   // PLAIN: carets blanked first, as the scanner does
    bool makeRoom;  // PLAIN: AreaMakeRoom first, as BodyAddPlainLine does
    int16_t value;  // NEW_LINES: count; TAB: column
  };
  struct Settings {
    std::string output;  // the file's name: ".prn" translates codes
    int16_t headerSize, footerSize;
    double paperLength;  // inches, at 6 lines an inch
    int16_t width, margin;
    int16_t top, bottom;  // for PrinterSetLayout; 0: not set
    bool frame;           // a header and a footer line
    bool spans;           // plain lines that fit a span go as spans
  };
  struct Run {
    std::vector<std::string> reads;  // after each step
    std::string body, output;
  };

  // Each line's length, bytes, marker and text; the count.
  const auto BodyLines = [] {
    std::string lines = AreaTexts(AREA_BODY) + " count " + std::to_string(printerState.bodyCount);
    LineNode *last, *line;
    AreaGet(AREA_BODY, &last, &line);
    for (; line != nullptr; line = line->next) {
      lines += " [" + std::to_string(line->length) + " " + std::to_string(line->bytes) +
               (line->markerEnds ? " marker " : " ") +
               (line->text == nullptr ? "<null>" : std::string(line->text, line->bytes)) + "]";
    }
    return lines;
  };

  const auto Describe = [](const Step& step) {
    const char* names[] = {"plain",  "add text",   "append",       "add coded", "new lines",
                           "insert", "new at end", "new at front", "tab",       "make room",
                           "print",  "clear",      "read"};
    return std::string(names[step.op]) + (step.makeRoom ? " after make room" : "") + " " +
           testing::PrintToString(step.text) +
           (step.asBlank != '\0' ? " asBlank " + std::string(1, step.asBlank) : "") + " " +
           std::to_string(step.value);
  };

  // The general way to a plain line: appended, justified and ended.
  const auto ThreeSteps = [](const std::string& text) {
    AreaAppendBytes(AREA_BODY, text.data(), text.size());
    AreaJustify(AREA_BODY, JustifyLeft);
    AreaNewLine(AREA_BODY, AT_END);
  };

  const auto Execute = [&](const Settings& settings, const std::vector<Step>& script, bool plain) {
    StartOver();
    WriteFileBytes(Path("test.prt"), MarkedDefinitionImage());
    PrinterLoad(settings.headerSize, settings.footerSize, settings.paperLength, 7.5,
                Path("test.prt").c_str());
    outputPath_ = Path((plain ? "plain" : "general") + settings.output);
    Run run;
    if (PrinterOpen(10, 6, outputPath_.c_str()) != 0) {
      ADD_FAILURE() << "cannot open " << outputPath_;
      return run;
    }
    PrinterSetLayout('R', settings.width);
    PrinterSetLayout('L', settings.margin);
    if (settings.top != 0) PrinterSetLayout('T', settings.top);
    if (settings.bottom != 0) PrinterSetLayout('B', settings.bottom);
    if (settings.frame) {
      AreaAddLine(AREA_HEADER, "\x02head");
      AreaAddLineCentred(AREA_FOOTER, "\x1C~####~");
    }
    // Span lines that follow one another behind plain lines go as a run,
    // which ends before any other step and after the last.
    BodyPlainRun plainRun;
    bool runOpen = false;
    const auto EndRun = [&] {
      if (runOpen) BodyPlainRunEnd(plainRun);
      runOpen = false;
    };
    for (size_t i = 0; i < script.size(); ++i) {
      const Step& step = script[i];
      std::string read;
      std::string text = step.text;
      for (char& c : text) {
        if (step.asBlank != '\0' && c == step.asBlank) c = ' ';
      }
      // For every third seed, a line the scanner copies as a span goes so:
      // it is copied in place, from a buffer that holds its span.
      const bool span = step.op == PLAIN && plain && settings.spans && step.makeRoom &&
                        !text.empty() && text.back() == '\n' && text.size() < SPAN_BYTES;
      if (runOpen && !(span && BodyPlainRunTakes(plainRun))) EndRun();
      switch (step.op) {
        case PLAIN: {
          if (step.makeRoom && !runOpen) AreaMakeRoom(AREA_BODY);
          size_t longFrom;
          char* place = nullptr;
          if (span && (runOpen || (runOpen = BodyPlainRunBegin(&plainRun)))) {
            place = plainRun.place;
            longFrom = plainRun.longFrom;
          } else if (span) {
            place = BodyPlainTextRoom(SPAN_BYTES, &longFrom);
          }
          if (place != nullptr) {
            std::string span = text;
            span.resize(SPAN_BYTES, 'x');
            // Its final LF stops the copy; its carets are left as they are.
            const size_t stop = CopySpanToControlOrStop(
                place, span.data(), longFrom != 0 ? longFrom - 1 : 0, '\n', '^', '^');
            EXPECT_EQ(stop, text.size() - 1);
            if (runOpen) {
              const uint64_t cutBefore = plainRun.cut;
              const uint64_t lost = BodyPlainRunAdd(&plainRun, text.size());
              EXPECT_EQ(lost, plainRun.cut - cutBefore);
            } else {
              BodyPlainTextAdd(text.size());
            }
          } else if (plain) {
            AreaAppendPlainLine(AREA_BODY, text.data(), text.size());
          } else {
            ThreeSteps(text);
          }
          break;
        }
        case ADD_TEXT:
          AreaAddText(AREA_BODY, step.text.c_str());
          break;
        case APPEND:
          AreaAppendBytes(AREA_BODY, step.text.data(), step.text.size());
          break;
        case ADD_CODED:
          AreaAddLine(AREA_BODY, step.text.c_str());
          break;
        case NEW_LINES:
          if (plain) {
            BodyNewLines(step.value);
          } else {
            // Each line as BodyAddPlainLine of a line feed adds it, in three
            // steps.
            for (int16_t n = 0; n < step.value; ++n) {
              AreaMakeRoom(AREA_BODY);
              ThreeSteps("\n");
            }
          }
          break;
        case INSERT:
          AreaInsertLine(AREA_BODY, step.text.c_str());
          break;
        case NEW_AT_END:
          AreaNewLine(AREA_BODY, AT_END);
          break;
        case NEW_AT_FRONT:
          AreaNewLine(AREA_BODY, AT_FRONT);
          break;
        case TAB:
          BodyTabTo(static_cast<uint16_t>(step.value));
          break;
        case MAKE_ROOM:
          AreaMakeRoom(AREA_BODY);
          break;
        case PRINT:
          PagePrint();
          break;
        case CLEAR:
          AreaClear(AREA_BODY);
          break;
        case READ:
          read = BodyLines();
          break;
      }
      // An open run holds its lines and cut bytes until it ends.
      run.reads.push_back(std::to_string(BodyColumn()) + " " +
                          std::to_string(printerState.bodyCount + (runOpen ? plainRun.lines : 0)) +
                          " " +
                          std::to_string(printerState.textBytesCut + (runOpen ? plainRun.cut : 0)) +
                          " " + std::to_string(printerState.printedLines) + " " +
                          std::to_string(printerState.pageNumber) + " " + read);
      // The list as it stands, its plain lines left as they are: linked
      // both ways and no longer than the count (a broken list would take
      // the next page printing round and round).
      const LineNode* previous = nullptr;
      int lines = 0;
      for (const LineNode* line = AreaFirstListLine(AREA_BODY); line != nullptr;
           previous = line, line = line->next) {
        if (line->prev != previous || ++lines > printerState.bodyCount) {
          ADD_FAILURE() << "the body's list is broken after step " << i << ": " << Describe(step);
          // Left to leak, so that releasing the areas does not follow it.
          printerState.areas->body = AreaAnchor{nullptr, nullptr};
          return run;
        }
      }
    }
    EndRun();
    run.body = BodyLines();
    PrinterClose();
    run.output = Written();
    return run;
  };

  const int16_t widths[] = {1, 5, 10, 70, 131};
  const int16_t margins[] = {0, 5, 16, 17, 40};
  const double paperLengths[] = {2.0, 3.0, 10.0};  // 12, 18 and 60 lines
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    std::mt19937 random(seed);
    const auto Below = [&](unsigned n) { return static_cast<int>(random() % n); };
    Settings settings{};
    settings.output = seed % 2 == 0 ? ".prn" : ".doc";
    settings.headerSize = static_cast<int16_t>(Below(2) * 4);
    settings.footerSize = static_cast<int16_t>(Below(2) * 2);
    settings.paperLength = paperLengths[Below(3)];
    settings.width = widths[Below(5)];
    settings.margin = margins[Below(5)];
    const auto pageLength = static_cast<int16_t>(settings.paperLength * 6);
    // 'T' (0: not set) for a top gap of 1 (also when set to the header's
    // size), of 2 or 3 (page printing puts blank lines in front of the body,
    // which makes the plain lines lines of the list), or of 1 - headerSize
    // and less, so that a full body and its bottom gap reach the page's
    // last line.
    const int16_t tops[] = {0,
                            settings.headerSize,
                            static_cast<int16_t>(settings.headerSize + 2),
                            static_cast<int16_t>(settings.headerSize + 3),
                            1,
                            -1};
    settings.top = tops[Below(6)];
    const int16_t topGap = settings.top == 0 || settings.top == settings.headerSize
                               ? 1
                               : static_cast<int16_t>(settings.top - settings.headerSize);
    // The bottom gap leaves a body of 1 line or more.
    if (Below(3) != 0) {
      const int most = pageLength - topGap - settings.headerSize;
      const int bottomGap = 1 + Below(static_cast<unsigned>(most > 1 ? most : 1));
      settings.bottom = static_cast<int16_t>(bottomGap + settings.footerSize);
    }
    settings.frame = Below(2) == 0;
    settings.spans = seed % 3 == 0;

    const auto Letters = [&](size_t n) {
      std::string text(n, ' ');
      for (char& c : text) {
        const int draw = Below(20);
        c = draw < 12   ? static_cast<char>('a' + Below(26))
            : draw < 14 ? ' '
            : draw < 16 ? '^'
                        : static_cast<char>(0x80 + Below(0x80));
      }
      return text;
    };
    // Lengths around the width and the room behind the margin, where the
    // cut rules change, as often as any other.
    const auto PlainLength = [&]() -> size_t {
      const int room = settings.width - settings.margin;
      int n;
      switch (Below(4)) {
        case 0:
          n = Below(141);
          break;
        case 1:
          n = Below(13);
          break;
        case 2:
          n = settings.width - 2 + Below(5);
          break;
        default:
          n = room - 2 + Below(5);
          break;
      }
      return static_cast<size_t>(n < 0 ? 0 : n > 140 ? 140 : n);
    };

    std::vector<Step> script(static_cast<size_t>(20 + Below(130)));
    for (Step& step : script) {
      step = Step{PLAIN, "", '\0', false, 0};
      const int draw = Below(100);
      if (draw < 40) {
        step.text = Letters(PlainLength());
        if (!step.text.empty() && Below(2) == 0) step.text.back() = '\n';
        step.asBlank = Below(2) == 0 ? '^' : '\0';
        step.makeRoom = Below(2) == 0;
      } else if (draw < 43) {
        step.makeRoom = Below(2) == 0;  // an empty text
      } else if (draw < 47) {
        step.text = "\n";
        step.asBlank = Below(2) == 0 ? '^' : '\0';
      } else if (draw < 53) {
        step.op = ADD_TEXT;
        step.text = Letters(static_cast<size_t>(1 + Below(12)));
      } else if (draw < 59) {
        step.op = APPEND;
        step.text = Letters(static_cast<size_t>(1 + Below(12)));
        if (Below(3) == 0) step.text.back() = '\n';
      } else if (draw < 63) {
        step.op = ADD_CODED;
        step.text = Letters(static_cast<size_t>(Below(8))) + "\x02" +
                    Letters(static_cast<size_t>(Below(8)));
      } else if (draw < 68) {
        step.op = NEW_LINES;
        step.value = static_cast<int16_t>(Below(7));
      } else if (draw < 71) {
        step.op = INSERT;
        step.text = Letters(static_cast<size_t>(Below(10)));
      } else if (draw < 74) {
        step.op = NEW_AT_END;
      } else if (draw < 76) {
        step.op = NEW_AT_FRONT;
      } else if (draw < 81) {
        step.op = TAB;
        step.value = static_cast<int16_t>(Below(static_cast<unsigned>(settings.width + 3)));
      } else if (draw < 86) {
        step.op = MAKE_ROOM;
      } else if (draw < 90) {
        step.op = PRINT;
      } else if (draw < 92) {
        step.op = CLEAR;
      } else {
        step.op = READ;
      }
    }

    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + settings.output + ", header " +
                 std::to_string(settings.headerSize) + ", footer " +
                 std::to_string(settings.footerSize) + ", page " + std::to_string(pageLength) +
                 " lines, width " + std::to_string(settings.width) + ", margin " +
                 std::to_string(settings.margin) + ", T " + std::to_string(settings.top) + ", B " +
                 std::to_string(settings.bottom));
    const Run general = Execute(settings, script, false);
    const Run plainLines = Execute(settings, script, true);
    ASSERT_EQ(plainLines.reads.size(), general.reads.size());
    for (size_t i = 0; i < general.reads.size(); ++i) {
      if (plainLines.reads[i] == general.reads[i]) continue;
      std::string steps;
      for (size_t k = i > 8 ? i - 8 : 0; k <= i; ++k) {
        steps += "\n  step " + std::to_string(k) + ": " + Describe(script[k]);
      }
      ADD_FAILURE() << "reads differ after step " << i << steps
                    << "\n  plain lines: " << plainLines.reads[i]
                    << "\n  general:     " << general.reads[i];
      break;
    }
    EXPECT_EQ(plainLines.body, general.body);
    EXPECT_EQ(plainLines.output, general.output)
        << DescribeDifference(general.output, plainLines.output);
    if (HasFailure()) break;
  }
}

}  // namespace
