#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_scan.h"
#include "print/device_output.h"
#include "printer_fixture.h"

namespace {

// The operations of a script on the body, and how a script runs.
enum Op {
  PLAIN,         // a plain line through one of its ways in, or the three steps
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
  bool makeRoom;  // PLAIN: the room check first, as BodyAddPlainLine makes it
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
struct ScriptRun {
  std::vector<std::string> reads;  // after each step
  std::string body, output;
};

// Each line's length, bytes, marker and text; the count.
std::string BodyLines() {
  std::string lines = AreaTexts(AREA_BODY) + " count " + std::to_string(printerState.bodyCount);
  LineNode *last, *line;
  AreaGet(AREA_BODY, &last, &line);
  for (; line != nullptr; line = line->next) {
    lines += " [" + std::to_string(line->length) + " " + std::to_string(line->bytes) +
             (line->markerEnds ? " marker " : " ") +
             (line->text == nullptr ? "<null>" : std::string(line->text, line->bytes)) + "]";
  }
  return lines;
}

std::string Describe(const Step& step) {
  const char* names[] = {"plain",  "add text",   "append",       "add coded", "new lines",
                         "insert", "new at end", "new at front", "tab",       "make room",
                         "print",  "clear",      "read"};
  return std::string(names[step.op]) + (step.makeRoom ? " after make room" : "") + " " +
         testing::PrintToString(step.text) +
         (step.asBlank != '\0' ? " asBlank " + std::string(1, step.asBlank) : "") + " " +
         std::to_string(step.value);
}

// The general way to a plain line: appended, justified and ended.
void ThreeSteps(const std::string& text) {
  AreaAppendBytes(AREA_BODY, text.data(), text.size());
  AreaJustify(AREA_BODY, JustifyLeft);
  AreaNewLine(AREA_BODY, AT_END);
}

// A writer for BodyAddPlainLine and the plain run that copies a line as the
// reader copies a plain line: a span of it (the line and whatever follows
// it in the block) goes to its place in one piece, two bytes further on
// where the line is long, and its final LF stops the copy.
struct SpanCopy {
  const std::string& line;
  size_t operator()(char* place, size_t longFrom) const {
    std::string span = line;
    span.resize(SPAN_BYTES, 'x');
    const size_t stop = CopySpanToControlOrStop(place, span.data(),
                                                longFrom != 0 ? longFrom - 1 : 0, '\n', '^', '^');
    EXPECT_EQ(stop, line.size() - 1);
    return line.size();
  }
};

// A plain line through the manual output's way in, with the room check:
// BodyAddPlainLine, whose cut is what the body counts for the line (a page
// printed first counts the cuts of its own lines too). An empty text is no
// plain line: the manual output adds it as a line.
void AddPlainLine(const std::string& text, bool span) {
  if (text.empty()) {
    AreaAddLineBytes(AREA_BODY, text.data(), 0);
    return;
  }
  const uint64_t cutBefore = printerState.textBytesCut;
  const int64_t page = printerState.pageNumber;
  const PlainLineAdded added = span ? BodyAddPlainLine(SpanCopy{text})
                                    : BodyAddPlainLine(PlainLineCopy{text.data(), text.size()});
  EXPECT_EQ(added.length, text.size());
  if (printerState.pageNumber == page) {
    EXPECT_EQ(added.cut, printerState.textBytesCut - cutBefore);
  }
}

// A plain line without the room check, as the plain lines take it where
// the body holds one (PlainLinePlace and PlainLineAdd) and as the list
// takes it anywhere else: so that plain lines go on past a full body too.
void AddPlainLineWithoutRoomCheck(const std::string& text) {
  size_t longFrom;
  char* place = text.empty() ? nullptr : PlainLinePlace(&longFrom);
  if (place == nullptr) {
    AreaAppendJustified(AREA_BODY, text.data(), text.size(), JustifyLeft);
    return;
  }
  std::memcpy(text.size() >= longFrom ? place + 2 : place, text.data(), text.size());
  const uint64_t cutBefore = printerState.textBytesCut;
  const uint64_t cut = PlainLineAdd(text.size());
  EXPECT_EQ(cut, printerState.textBytesCut - cutBefore);
}

// A line of a plain run: its cut is what the run counts.
void PlainRunLine(PlainRun* run, const std::string& text) {
  const uint64_t cutBefore = run->cut;
  const size_t n = SpanCopy{text}(run->place, run->longFrom);
  const uint64_t cut = PlainRunAdd(run, n);
  EXPECT_EQ(cut, run->cut - cutBefore);
}

class PlainLinesTest : public PrinterTest {
 protected:
  // Runs the script on a fresh job, each plain line as a plain line
  // (plain) or in the three steps; what was read after each step, the body
  // and the bytes written.
  ScriptRun Execute(const Settings& settings, const std::vector<Step>& script, bool plain) {
    StartOver();
    WriteFileBytes(Path("test.prt"), MarkedDefinitionImage());
    PrinterLoad(settings.headerSize, settings.footerSize, settings.paperLength, 7.5,
                Path("test.prt").c_str());
    outputPath_ = Path((plain ? "plain" : "general") + settings.output);
    ScriptRun run;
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
    // Span lines that follow one another behind plain lines go as a plain
    // run, which ends before any other step and after the last.
    PlainRun plainRun;
    bool runOpen = false;
    const auto EndRun = [&] {
      if (runOpen) PlainRunEnd(plainRun);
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
      if (runOpen && !(span && PlainRunTakes(plainRun))) EndRun();
      switch (step.op) {
        case PLAIN:
          if (!plain) {
            if (step.makeRoom) AreaMakeRoom(AREA_BODY);
            ThreeSteps(text);
          } else if (span && (runOpen || (runOpen = PlainRunBegin(&plainRun)))) {
            PlainRunLine(&plainRun, text);
          } else if (step.makeRoom) {
            AddPlainLine(text, span);
          } else {
            AddPlainLineWithoutRoomCheck(text);
          }
          break;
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
            // Each line as a plain line of a line feed goes in, in three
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
  }
};

// A plain line added behind the body's empty current line is kept as a
// plain line: its written bytes in the plain bytes, not a line of the list. Whatever comes after,
// the job must go as it goes when the line is appended, justified and ended one step after the
// other: random scripts of plain lines among the other operations on the body, run once each way on
// a fresh job, with the same reads after every step (column, count, cut bytes, the page's printed
// lines), the same lines when the body is read and the same bytes written. The page settings vary
// per script: widths, margins up to past the blanks kept in front of a stored text, top and bottom
// gaps, and pages short enough that a body that was never printed runs past the page's last line.
TEST_F(PlainLinesTest, PlainLinesGoAsAppendedJustifiedAndEndedLines) {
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
    const ScriptRun general = Execute(settings, script, false);
    const ScriptRun plainLines = Execute(settings, script, true);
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

// Each way in tells how many bytes of the line the cut at the line width
// dropped, its LF among them (the warning leaves the LF out): a text longer
// than the width keeps width - 1 bytes and the marker, and then the left
// justification keeps width - margin bytes, the marker among them. The
// same for a plain line that goes to the list, behind text, and for a line
// of a plain run.
// On a page of 600 lines, hundreds of blank lines behind plain lines go in
// at once: their records take more than twice the room the first ones had.
TEST_F(PlainLinesTest, ManyBlankLinesAtOnceOnALongPage) {
  WriteFileBytes(Path("test.prt"), MarkedDefinitionImage());
  PrinterLoad(0, 0, 100.0, 7.5, Path("test.prt").c_str());
  ASSERT_EQ(PrinterOpen(10, 6, Path("long.doc").c_str()), 0);
  BodyAddPlainLine(PlainLineCopy{"first\n", 6});
  BodyAddPlainLine(PlainLineCopy{"second\n", 7});
  BodyNewLines(590);
  ASSERT_EQ(PlainLineCount(), 592u);
  size_t written;
  const std::string blank(PlainLineBytes(2, &written), written);
  for (size_t i = 3; i < 592; ++i) {
    ASSERT_EQ(std::string(PlainLineBytes(i, &written), written), blank) << "line " << i;
  }
  PrinterClose();
}

TEST_F(PlainLinesTest, EachWayInTellsTheBytesTheCutDropped) {
  struct Case {
    int16_t width, margin;
    std::string text;
    uint64_t cut;
  };
  const Case cases[] = {
      {10, 0, "abcdefgh\n", 0},         // fits
      {10, 0, "abcdefghij", 0},         // as wide as the line, no LF
      {10, 0, "abcdefghij\n", 2},       // "j\n": 9 bytes and the marker kept
      {10, 0, "abcdefghijklmno\n", 7},  // "jklmno\n"
      {10, 3, "abcdefgh\n", 2},         // "h\n": 7 bytes behind the margin
      {10, 3, "abcdefghijklmno\n", 9},  // "hijklmno\n": the marker goes too
      {70, 5, std::string(80, 'x') + "\n", 16},
  };
  enum Way { ALONE, BEHIND_TEXT, IN_A_RUN };
  const char* const wayNames[] = {"alone", "behind text", "in a run"};
  for (const Case& c : cases) {
    for (const Way way : {ALONE, BEHIND_TEXT, IN_A_RUN}) {
      SCOPED_TRACE(testing::PrintToString(c.text) + " width " + std::to_string(c.width) +
                   " margin " + std::to_string(c.margin) + ", " + wayNames[way]);
      StartOver();
      WriteFileBytes(Path("test.prt"), MarkedDefinitionImage());
      PrinterLoad(0, 0, 10.0, 7.5, Path("test.prt").c_str());
      ASSERT_EQ(PrinterOpen(10, 6, Path("cut.doc").c_str()), 0);
      PrinterSetLayout('R', c.width);
      PrinterSetLayout('L', c.margin);
      if (way == BEHIND_TEXT) AreaAppendBytes(AREA_BODY, "xy", 2);
      if (way == IN_A_RUN) {
        BodyAddPlainLine(PlainLineCopy{"first\n", 6});
        PlainRun run;
        ASSERT_TRUE(PlainRunBegin(&run));
        const size_t n = PlainLineCopy{c.text.data(), c.text.size()}(run.place, run.longFrom);
        EXPECT_EQ(PlainRunAdd(&run, n), c.cut);
        PlainRunEnd(run);
      } else {
        const PlainLineAdded added = BodyAddPlainLine(PlainLineCopy{c.text.data(), c.text.size()});
        EXPECT_EQ(added.length, c.text.size());
        EXPECT_EQ(added.cut, c.cut);
        // Behind text the line is one of the list's, behind an empty line a
        // plain line.
        EXPECT_EQ(PlainLineCount(), way == BEHIND_TEXT ? 0u : 1u);
      }
      PrinterClose();
    }
  }
}

}  // namespace
