#include "app/scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "app/manual_output.h"
#include "app/run.h"
#include "app/run_state.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "documenter_fixture.h"

namespace {

using namespace std::string_literals;

const std::string kMargin(5, ' ');
const std::string kBlank = kMargin + "\n|";  // a blank body line's text
const std::string kRule = kMargin + std::string(58, '\xCD') + "|";

class ScannerTest : public DocumenterTest {
 protected:
  static void Classify(const std::string& line) {
    ASSERT_LT(line.size(), sizeof runContext.line);
    std::snprintf(runContext.line, sizeof runContext.line, "%s", line.c_str());
    ClassifyLine();
  }

  static int TopicCount() { return static_cast<int>(Entries().size()); }

  // Runs the scanner over a help file holding bytes.
  void Scan(const std::string& bytes) {
    WriteFileBytes(Path("help.asc"), bytes);
    runContext.helpName = Path("help.asc");
    ASSERT_TRUE(runContext.helpFile.Open(runContext.helpName));
    ScanHelpFile();
  }
};

enum State { PREAMBLE, IN_TOPIC, BETWEEN };

void SetState(State state) {
  inPreamble = state == PREAMBLE;
  inTopic = state == IN_TOPIC;
}

State GetState() {
  EXPECT_FALSE(inPreamble && inTopic);
  return inPreamble ? PREAMBLE : inTopic ? IN_TOPIC : BETWEEN;
}

TEST_F(ScannerTest, ClassifyLineFollowsTheMarkersAndFlags) {
  const std::string title = kMargin + "X  (   3)\n|" + kBlank;
  const std::string topicEnd = kBlank + kBlank + kRule + kBlank + kBlank;
  struct Case {
    const char* label;
    State from;
    std::string line;
    State to;
    int topics;        // entries recorded
    std::string body;  // the body's line texts afterwards
  } cases[] = {
      {"preamble text is printed", PREAMBLE, "Hello\n", PREAMBLE, 0, kMargin + "Hello\n|<null>|"},
      {"topic text is printed", IN_TOPIC, "Hello\n", IN_TOPIC, 0, kMargin + "Hello\n|<null>|"},
      {"text between topics is dropped", BETWEEN, "Hello\n", BETWEEN, 0, ""},
      {"an empty line is a blank line", IN_TOPIC, "\n", IN_TOPIC, 0, kBlank + "<null>|"},
      {"topic begin", PREAMBLE, "*B3,X\n", IN_TOPIC, 1, title + "<null>|"},
      {"topic begin between topics", BETWEEN, "*B3,X\n", IN_TOPIC, 1, title + "<null>|"},
      {"topic begin without a topic still switches", BETWEEN, "*B7\n", IN_TOPIC, 0, ""},
      // The number's text is taken from the third character: "e *B3" gives 0.
      {"marker in mid-line", IN_TOPIC, "see *B3,X\n", IN_TOPIC, 1,
       kMargin + "X  (   0)\n|" + kBlank + "<null>|"},
      {"page mark in a topic", IN_TOPIC, "*P\n", IN_TOPIC, 0, kBlank + kBlank + kBlank + "<null>|"},
      {"page mark in the preamble", PREAMBLE, "*P\n", PREAMBLE, 0, ""},
      {"page mark between topics", BETWEEN, "*P\n", BETWEEN, 0, ""},
      {"topic end", IN_TOPIC, "*E\n", BETWEEN, 0, topicEnd + "<null>|"},
      {"topic end without a topic", BETWEEN, "*E\n", BETWEEN, 0, topicEnd + "<null>|"},
      {"topic end in the preamble", PREAMBLE, "*E\n", BETWEEN, 0, topicEnd + "<null>|"},
      {"begin and end in one line", PREAMBLE, "*B3,X*E\n", BETWEEN, 1,
       kMargin + "X*E  (   3)\n|" + kBlank + topicEnd + "<null>|"},
      {"lower-case marker is text", IN_TOPIC, "*b *p *e\n", IN_TOPIC, 0,
       kMargin + "*b *p *e\n|<null>|"},
      {"carets become blanks", IN_TOPIC, "a ^word^ and ^ one\n", IN_TOPIC, 0,
       kMargin + "a  word  and   one\n|<null>|"},
      {"carets stay in the topic name", IN_TOPIC, "*B3,^X^\n", IN_TOPIC, 1,
       kMargin + "^X^  (   3)\n|" + kBlank + "<null>|"},
      {"an empty piece (NUL first)", IN_TOPIC, "", IN_TOPIC, 0, "<null>|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunStateReset();
    BodyClear();
    CreateInclude();
    SetState(c.from);
    Classify(c.line);
    EXPECT_EQ(GetState(), c.to);
    EXPECT_EQ(TopicCount(), c.topics);
    EXPECT_EQ(AreaTexts(AREA_BODY), c.body);
  }
}

TEST_F(ScannerTest, MarksNeedMoreThanTenLinesLeftOrThePageIsPrinted) {
  struct Case {
    std::string line;
    int16_t left;      // body lines left before the line
    bool pagePrinted;  // otherwise the gap goes on this page
  } cases[] = {
      {"*P\n", 11, false},
      {"*P\n", 10, true},
      {"*E\n", 11, false},
      {"*E\n", 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + std::to_string(c.left));
    BodyClear();
    const int64_t page = printerState.pageNumber;
    // Finished lines plus the empty current line.
    for (int i = 0; i < 54 - c.left - 1; ++i) AreaAddLine(AREA_BODY, "text\n");
    ASSERT_EQ(BodyLinesLeft(), c.left);
    SetState(IN_TOPIC);
    Classify(c.line);
    if (c.pagePrinted) {
      EXPECT_EQ(printerState.pageNumber, page + 1);
      EXPECT_EQ(printerState.bodyCount, 0);
    } else {
      EXPECT_EQ(printerState.pageNumber, page);
      EXPECT_EQ(BodyLinesLeft(), c.line == "*P\n" ? c.left - 3 : c.left - 5);
    }
  }
}

TEST_F(ScannerTest, FirstTopicEndsThePreamblesPage) {
  Scan("Preamble\n*B1,A\ntext\n*B2,B\n");
  EXPECT_EQ(printerState.pageNumber, 2);  // the preamble's page went out
  ASSERT_EQ(TopicCount(), 2);
  EXPECT_EQ(TopicIndexEntry(1)->page, 2);  // taken after the preamble's page went out
  // A topic that begins inside another follows its text directly.
  EXPECT_EQ(AreaTexts(AREA_BODY), kMargin + "A  (   1)\n|" + kBlank + kMargin + "text\n|" +
                                      kMargin + "B  (   2)\n|" + kBlank + "<null>|");
}

TEST_F(ScannerTest, LongLinesArriveInPiecesOf132CharactersAfterCrLf) {
  // 140 characters in CR LF lines: 132, then 8 with the LF; a line of
  // exactly 132 characters is followed by an empty one. The pieces are
  // then cut at the line width like any text.
  const std::string a(140, 'a'), b(132, 'b');
  SetState(IN_TOPIC);
  Scan(a + "\r\n" + b + "\r\n" + "end");
  // Stored as 69 bytes and "^"; the margin leaves room for 65 of them.
  const std::string cutA = kMargin + std::string(65, 'a');
  const std::string cutB = kMargin + std::string(65, 'b');
  // The b piece does not fit behind the empty current line, which stays.
  EXPECT_EQ(AreaTexts(AREA_BODY), cutA + "|" + kMargin + "aaaaaaaa\n|" + "<null>|" + cutB + "|" +
                                      kBlank + kMargin + "end|<null>|");
}

TEST_F(ScannerTest, TextEndsAtNulAndInputAtCtrlZ) {
  SetState(IN_TOPIC);
  Scan(std::string("ab\0cd\n", 6) + std::string("\0x\n", 3) + "last\r\n\x1A" + "*B1,Hidden\n");
  EXPECT_EQ(AreaTexts(AREA_BODY), kMargin + "ab|<null>|" + kMargin + "last\n|<null>|");
  EXPECT_EQ(TopicCount(), 0);
}

TEST_F(ScannerTest, ALoneCrStaysInTheLine) {
  SetState(IN_TOPIC);
  Scan("a\rb\r\n");
  EXPECT_EQ(AreaTexts(AREA_BODY), kMargin + "a\rb\n|<null>|");
}

// A random help file: topics, page marks and topic ends, markers and
// carets inside lines, control codes, NUL, lone CR, the three line ends,
// lines of 0 to 200 characters (most of them plain), text before the first
// topic and between topics, now and then a Ctrl-Z.
std::string RandomHelpFile(std::mt19937& random) {
  const auto Pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  const auto Letters = [&](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += Pick(6) == 0 ? ' ' : static_cast<char>('a' + Pick(26));
    return text;
  };
  const std::string oddPieces[] = {"^",    "^^",   "*",    "*B3,X", "*P",  "*E", "*b",
                                   "\x02", "\x15", "\x1B", "\r",    "\0"s, "\t", "*B"};
  std::string bytes;
  const unsigned lines = Pick(150);
  for (unsigned line = 0; line < lines; ++line) {
    const unsigned kind = Pick(100);
    if (kind < 6) {
      bytes += "*B" + std::to_string(Pick(20000)) + "," + Letters(Pick(40));
    } else if (kind < 8) {
      bytes += "*P";
    } else if (kind < 12) {
      bytes += "*E";
    } else if (kind < 14) {
      // At the limits of a piece and of the line width.
      bytes += std::string(130 + Pick(4), 'w');
    } else {
      const size_t length = Pick(4) == 0 ? Pick(201) : Pick(80);
      std::string text = Letters(length);
      // Most lines are plain; the others hold a marker, a caret or a code.
      if (Pick(3) == 0) {
        for (unsigned odd = 1 + Pick(3); odd > 0; --odd) {
          const std::string& piece = oddPieces[Pick(std::size(oddPieces))];
          text.insert(Pick(static_cast<unsigned>(text.size()) + 1), piece);
        }
      } else if (Pick(4) == 0) {
        text.insert(Pick(static_cast<unsigned>(text.size()) + 1), "^");
      }
      bytes += text;
    }
    if (line + 1 == lines && Pick(3) == 0) break;  // the last line without its end
    const unsigned end = Pick(10);
    bytes += end < 5 ? "\r\n" : end < 9 ? "\n" : "\r\r\n";
    if (Pick(400) == 0) bytes += "\x1A";
  }
  return bytes;
}

// With plainLinesTaken false, every line goes through ClassifyLine's path;
// taking plain lines straight from the reader's block must change nothing:
// the same manual, body, include file and warnings.
TEST_F(ScannerTest, PlainLinesTakenAsClassifyLineTakesThem) {
  struct Outcome {
    std::string manual, body, include, warnings;
    uint64_t warningCount;
  };
  // Taking plain lines is back on however the test ends.
  struct Restore {
    ~Restore() { plainLinesTaken = true; }
  } restore;
  const auto ScanWith = [&](const std::string& bytes, bool plain) {
    // The state at start, as SetUp makes it.
    StartOver();
    RunStateReset();
    OpenProgramFrame();
    CreateInclude();
    WarningsStart("help.asc", false);
    plainLinesTaken = plain;
    testing::internal::CaptureStderr();
    Scan(bytes);
    WarningsFinish();
    Outcome outcome;
    outcome.warnings = testing::internal::GetCapturedStderr();
    outcome.warningCount = WarningCount();
    outcome.body = AreaTexts(AREA_BODY);
    PagePrint();
    outcome.manual = Written();
    runContext.includeFile.Close();
    runContext.includeFile.Place();
    outcome.include = ReadFileBytes(runContext.includeName);
    plainLinesTaken = true;
    return outcome;
  };
  std::mt19937 random(11);
  for (int file = 0; file < 200; ++file) {
    const std::string bytes = RandomHelpFile(random);
    SCOPED_TRACE("file " + std::to_string(file) + ": " + testing::PrintToString(bytes));
    const Outcome classified = ScanWith(bytes, false);
    const Outcome plain = ScanWith(bytes, true);
    EXPECT_EQ(plain.manual, classified.manual)
        << DescribeDifference(classified.manual, plain.manual);
    EXPECT_EQ(plain.body, classified.body);
    EXPECT_EQ(plain.include, classified.include);
    EXPECT_EQ(plain.warnings, classified.warnings);
    EXPECT_EQ(plain.warningCount, classified.warningCount);
  }
}

}  // namespace
