#include "app/warnings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "documenter_fixture.h"

namespace {

class WarningsTest : public DocumenterTest {
 protected:
  // The warnings a scan of a help file holding bytes gives, one line each.
  std::vector<std::string> WarningsOf(const std::string& bytes) {
    WriteFileBytes(Path("t.hlp"), bytes);
    runContext.helpName = Path("t.hlp");
    EXPECT_TRUE(runContext.helpFile.Open(runContext.helpName));
    WarningsStart("t.hlp", false);
    testing::internal::CaptureStderr();
    ScanHelpFile();
    WarningsFinish();
    std::istringstream text(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

// Each case: a help file and the warning it gives, as its start (file and
// line) and the words that matter; it is the only one, but where a split
// line's piece is also cut.
TEST_F(WarningsTest, EachKindItsLineAndWords) {
  const std::string longName(50, 'N');
  const std::string longText = "*B1,T\n" + std::string(70, 'x') + "\n*E\n";
  const struct Case {
    const char* label;
    std::string help;
    std::string start;
    std::vector<std::string> words;
    size_t count = 1;  // warnings the file gives in all
    size_t which = 0;  // the one the case is about
  } cases[] = {
      {"identifier",
       "*B5,What's new?\n*E\n",
       "t.hlp:1: warning: ",
       {"\"What's new?\"", "H_What_s_new_"}},
      {"empty name", "x\n*B6,\n*E\n", "t.hlp:2: warning: ", {"no name", "H_"}},
      {"name cut",
       "*B6," + longName + "\n*E\n",
       "t.hlp:1: warning: ",
       {"45 characters", "\"" + std::string(45, 'N') + "\""}},
      {"number cut",
       "*B0000000012,X\n*E\n",
       "t.hlp:1: warning: ",
       {"\"0000000012\"", "9 characters", "\"000000001\""}},
      {"identifier again",
       "*B1,Menu\n*E\n*B2,Menu\n*E\n",
       "t.hlp:3: warning: ",
       {"H_Menu", "line 1", "twice"}},
      {"number again",
       "*B4,One\n*E\n\n*B4,Two\n*E\n",
       "t.hlp:4: warning: ",
       {"help number 4", "line 1"}},
      {"not a number", "*Bx7,X\n*E\n", "t.hlp:1: warning: ", {"\"x7\"", "not a number", "0"}},
      {"16 bits", "*B99999,X\n*E\n", "t.hlp:1: warning: ", {"99999", "16 bits", "-31073"}},
      {"no comma", "*B1,A\n*E\n*B7\n*E\n", "t.hlp:3: warning: ", {"no comma", "not printed"}},
      {"too short", "*B1,A\n*E\n*B\n*E\n", "t.hlp:3: warning: ", {"shorter than 4", "no title"}},
      {"marker inside",
       "*B1,A\nPress *Enter* to go on\n",
       "t.hlp:2: warning: ",
       {"\"*E\" inside the line", "ends the topic", "not printed"}},
      {"cut", longText, "t.hlp:2: warning: ", {"line width", "5 bytes"}},
      {"split",
       "*B1,T\n" + std::string(140, 'y') + "\n*E\n",
       "t.hlp:2: warning: ",
       {"longer than 131", "split"},
       2},
      {"between topics",
       "*B1,A\n*E\n\nleft\n\nout\n*B2,B\n*E\n",
       "t.hlp:4: warning: ",
       {"between topics", "3 lines"}},
      {"after NUL",
       std::string("*B1,A\nab\0cdef\n*E\n", 17),
       "t.hlp:2: warning: ",
       {"NUL", "4 bytes"}},
      {"Ctrl-Z", "*B1,A\ntext\n*E\x1A\n*B2,B\n*E\n", "t.hlp:3: warning: ", {"Ctrl-Z", "not read"}},
      {"control byte",
       "*B1,A\na\tb\n*E\n",
       "t.hlp:2: warning: ",
       {"0x09", "TAB", "no printer function"}},
      {"topic open", "*B1,A\ntext\n", "t.hlp:1: warning: ", {"still open", "no closing rule"}},
      {"function on",
       "*B1,A\n\x02"
       "bold\n\x15under\x15\n*E\n",
       "t.hlp:4: warning: ",
       {"bold (0x02) is still on", "it stays on"}},
      {"functions on",
       "*B1,A\n\x02\x15x\n*E\n",
       "t.hlp:3: warning: ",
       {"bold (0x02), underline (0x15) are still on", "they stay on"}},
      {"marker in a piece",
       "*B1,A\n" + std::string(140, 'a') + "*E b\n",
       "t.hlp:2: warning: ",
       {"\"*E\" inside the line", "the 12 characters"},
       3,
       1},
      {"control byte in a name",
       "*B1,Na\x07me\n*E\n",
       "t.hlp:1: warning: ",
       {"0x07 (BEL)", "no printer function"},
       2,
       1},
      {"name quoted",
       "*B1,Na\x07me\n*E\n",
       "t.hlp:1: warning: ",
       {"topic name \"Na\\x07me\"", "H_Na_me"},
       2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunStateReset();
    StartOver();
    OpenProgramFrame();
    const std::vector<std::string> warnings = WarningsOf(c.help);
    ASSERT_EQ(warnings.size(), c.count) << (warnings.empty() ? "" : warnings[0]);
    const std::string& warning = warnings[c.which];
    EXPECT_EQ(warning.rfind(c.start, 0), 0u) << warning;
    for (const std::string& word : c.words) {
      EXPECT_NE(warning.find(word), std::string::npos) << word << " in " << warning;
    }
  }
}

TEST_F(WarningsTest, CleanHelpFileGivesNone) {
  EXPECT_TRUE(WarningsOf("Intro\n*B1,Main Menu\nThe ^main^ menu.\n\x02"
                         "Bold\x02 text.\n*P\nMore.\n*E\n\n*B2,Open_Box 2\nText.\n*E\n")
                  .empty());
}

TEST_F(WarningsTest, CutTextKeepsTheCodesItPrints) {
  // The closing 0x02 falls past the line width: bold stays on, and the cut
  // counts it among the bytes lost.
  const std::string help = "*B1,A\n" + std::string(64, 'x') + "\x02" + "y\x02\n*E\n";
  const std::vector<std::string> warnings = WarningsOf(help);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("t.hlp:2: warning: text is cut at the line width: 2 bytes"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("t.hlp:3: warning: bold (0x02)"), std::string::npos) << warnings[1];
}

TEST_F(WarningsTest, OneOfAKindPerLineAndAHundredPerFile) {
  // Two TABs on one line: one warning. Then 150 lines with a TAB each.
  std::string help = "*B1,A\na\tb\tc\n";
  for (int i = 0; i < 150; ++i) help += "\t\n";
  help += "*E\n";
  const std::vector<std::string> warnings = WarningsOf(help);
  ASSERT_EQ(warnings.size(), WARNINGS_SHOWN_MAX + 1);
  EXPECT_EQ(warnings[0].rfind("t.hlp:2: warning: ", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("t.hlp:3: warning: ", 0), 0u);
  EXPECT_EQ(warnings.back(), "quillo: warning: t.hlp: 51 more warnings not shown");
  EXPECT_EQ(WarningCount(), 151u);
}

TEST_F(WarningsTest, LinesCountAtEachLineFeedAndPiecesShareTheirs) {
  // CR LF counts once; the pieces of a 300-character line are line 2, and
  // its cut is said once for all of them: 67 bytes of each of the two first
  // pieces (132 bytes, of which 65 are printed), the third fits.
  const std::string help = "*B1,A\r\n" + std::string(300, 'z') + "\r\n\tx\r\n*E\r\n";
  const std::vector<std::string> warnings = WarningsOf(help);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[1].find("134 bytes"), std::string::npos) << warnings[1];
  EXPECT_EQ(warnings.back().rfind("t.hlp:3: warning: control byte 0x09", 0), 0u) << warnings.back();
  for (size_t i = 0; i + 1 < warnings.size(); ++i) {
    EXPECT_EQ(warnings[i].rfind("t.hlp:2: warning: ", 0), 0u) << warnings[i];
  }
}

}  // namespace
