#include "app/topic_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/manual_output.h"
#include "app/run.h"
#include "app/run_state.h"
#include "app/warnings.h"
#include "documenter_fixture.h"

namespace {

const std::string kIndexHeading = "INDEX" + std::string(35, ' ') + "PAGE  HELP NBR";
const std::string kIndexRule =
    std::string(38, '\xC4') + "  " + std::string(4, '\xC4') + "  " + std::string(8, '\xC4');
const std::string kMargin(5, ' ');

class TopicIndexTest : public DocumenterTest {
 protected:
  std::string IncludeBytes() {
    runContext.includeFile.Close();
    runContext.includeFile.Place();
    return ReadFileBytes(Path("ids.h"));
  }
};

TEST_F(TopicIndexTest, TopicBeginTakesTheNumberAndNameByTheLineRules) {
  const std::string longName(50, 'N');
  struct Case {
    std::string line;
    bool recorded;
    int16_t helpNumber;
    std::string name;
    std::string include;  // the identifier line as written
  } cases[] = {
      {"*B12,Main Menu\n", true, 12, "Main Menu", "#define H_Main_Menu   12\r\n"},
      {"*B7\n", false, 0, "", ""},  // no comma
      {"*B,", false, 0, "", ""},    // shorter than 4 characters
      {"*B,Intro\n", true, 0, "Intro", "#define H_Intro    0\r\n"},
      {"*B,\n", true, 0, "", "#define H_    0\r\n"},
      // Only the nine characters after "*B" are converted: 000000001.
      {"*B0000000012,X\n", true, 1, "X", "#define H_X    1\r\n"},
      // The name ends before the line end; a line without one keeps its
      // last character.
      {"*B5,\n", true, 5, "", "#define H_    5\r\n"},
      {"*B3,ab", true, 3, "ab", "#define H_ab    3\r\n"},
      {"*B3,a", true, 3, "a", "#define H_a    3\r\n"},
      {"*B4,", true, 4, "", "#define H_    4\r\n"},
      {"*B \t-12,Neg\n", true, -12, "Neg", "#define H_Neg  -12\r\n"},
      {"*B 9 ,Sp\n", true, 9, "Sp", "#define H_Sp    9\r\n"},
      {"*Bxy,NoDigits\n", true, 0, "NoDigits", "#define H_NoDigits    0\r\n"},
      // The low 16 bits, written in full.
      {"*B70000,Big\n", true, 4464, "Big", "#define H_Big 4464\r\n"},
      {"*B40000,Wrap\n", true, -25536, "Wrap", "#define H_Wrap -25536\r\n"},
      {"*B12345,Long\n", true, 12345, "Long", "#define H_Long 12345\r\n"},
      // In the identifier every byte but letters, digits and underscores
      // becomes an underscore; the name keeps them.
      {"*B1,Two  Trail  \n", true, 1, "Two  Trail  ", "#define H_Two__Trail__    1\r\n"},
      {"*B2,Tab\tName\n", true, 2, "Tab\tName", "#define H_Tab_Name    2\r\n"},
      {"*B9,^Hi^\n", true, 9, "^Hi^", "#define H__Hi_    9\r\n"},
      {"*B5,What's new?\n", true, 5, "What's new?", "#define H_What_s_new_    5\r\n"},
      {"*B8,a/*b*/\xC4\n", true, 8, "a/*b*/\xC4", "#define H_a__b___    8\r\n"},
      {"*B6," + longName + "\n", true, 6, std::string(45, 'N'),
       "#define H_" + std::string(45, 'N') + "    6\r\n"},
      // The number's text starts two characters into the line, whatever
      // stands there; the name follows the first comma of the line.
      {"x,*B12,Name\n", true, 0, "*B12,Name", "#define H__B12_Name    0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TopicIndexFree();
    CreateInclude();
    TopicBegin(c.line.c_str());
    const std::string include = IncludeBytes();
    EXPECT_EQ(include, c.include) << DescribeDifference(c.include, include);
    if (!c.recorded) {
      EXPECT_EQ(TopicIndexCount(), 0u);
      continue;
    }
    ASSERT_EQ(TopicIndexCount(), 1u);
    const TopicEntry* entry = TopicIndexEntry(1);
    EXPECT_EQ(entry->helpNumber, c.helpNumber);
    EXPECT_EQ(std::string(entry->name), c.name);
    EXPECT_EQ(entry->nameLength, static_cast<int64_t>(c.name.size()));
    EXPECT_EQ(entry->page, 1);
  }
}

TEST_F(TopicIndexTest, TitleIsNameAndNumberFieldFollowedByAnEmptyLine) {
  TopicBegin("*B12,Main Menu\n");
  EXPECT_EQ(AreaTexts(AREA_BODY), kMargin + "Main Menu  (  12)\n|" + kMargin + "\n|<null>|");
}

TEST_F(TopicIndexTest, RecordsEntriesInFileOrderAndIdentifiersUnsorted) {
  TopicBegin("*B2,Zebra\n");
  TopicBegin("*B7\n");
  TopicBegin("*B1,apple\n");
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_STREQ(entries[0]->name, "Zebra");
  EXPECT_STREQ(entries[1]->name, "apple");
  EXPECT_EQ(IncludeBytes(), "#define H_Zebra    2\r\n#define H_apple    1\r\n");
}

TEST_F(TopicIndexTest, PageIsTakenBeforeTheTitleOpensTheNextPage) {
  for (int i = 0; i < 53; ++i) AreaAddLine(AREA_BODY, "text\n");
  ASSERT_EQ(printerState.bodyCount, 54);  // full: the next addition prints it
  TopicBegin("*B3,Late\n");
  EXPECT_EQ(printerState.pageNumber, 2);
  ASSERT_EQ(TopicIndexCount(), 1u);
  EXPECT_EQ(TopicIndexEntry(1)->page, 1);
  EXPECT_EQ(AreaTexts(AREA_BODY), kMargin + "Late  (   3)\n|" + kMargin + "\n|<null>|");
}

// The entries (131,072 a block) and the check's lines (174,762 a block)
// fill more than one block: a topic in a later block still finds its
// entry, and a repeat there names the first topic's line.
TEST_F(TopicIndexTest, TopicsPastTheFirstBlocksKeepTheirEntriesAndLines) {
  constexpr uint32_t TOPICS = 200000;
  WarningsStart("help.asc", true);  // numbers past 32767 and repeated ones
  for (uint32_t i = 1; i <= TOPICS; ++i) {
    runContext.lineNumber = i;
    const std::string line = "*B" + std::to_string(i) + ",Topic " + std::to_string(i) + "\n";
    ASSERT_NE(TopicBegin(line.c_str()), nullptr);
  }
  ASSERT_EQ(TopicIndexCount(), TOPICS);
  for (const uint32_t topic : {1u, 131072u, 131073u, 174763u, TOPICS}) {
    SCOPED_TRACE(topic);
    const TopicEntry* entry = TopicIndexEntry(topic);
    const std::string name = "Topic " + std::to_string(topic);
    EXPECT_EQ(std::string(entry->name), name);
    EXPECT_EQ(entry->nameLength, static_cast<int64_t>(name.size()));
    EXPECT_EQ(entry->helpNumber, static_cast<int16_t>(topic));
  }
  WarningsStart("help.asc", false);
  testing::internal::CaptureStderr();
  runContext.lineNumber = TOPICS + 1;
  TopicBegin("*B1,Topic 180000\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "help.asc:200001: warning: identifier H_Topic_180000 is already defined by the "
            "topic on line 180000: the include file defines it twice\n"
            "help.asc:200001: warning: help number 1 is already given to the topic on line 1: "
            "both topics open the same help\n");
}

// The program's index order (TopicIndexOrder) on topics begun in the help
// file's order, shown by their help numbers, for cases worked out by hand
// from the exchange sort's rule.
TEST_F(TopicIndexTest, IndexOrderIsTheExchangeSortsForEqualNamesAndBytes) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    std::vector<int16_t> helpNumbers;  // expected order
  } cases[] = {
      // Exit passes both: Menu (2) ends in front of Menu (1).
      {"equal names", {"*B1,Menu", "*B2,Menu", "*B3,Exit"}, {3, 2, 1}},
      {"equal names stay", {"*B1,Menu", "*B2,Menu"}, {1, 2}},
      {"upper case first", {"*B1,apple", "*B2,Zebra"}, {2, 1}},
      {"prefix first", {"*B1,Menus", "*B2,Menu"}, {2, 1}},
      {"bytes 0x80 and up last", {"*B1,\x80x", "*B2,zz", "*B3,"}, {3, 2, 1}},
      {"empty list", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TopicIndexFree();
    for (const std::string& line : c.lines) ASSERT_NE(TopicBegin((line + "\n").c_str()), nullptr);
    std::vector<int16_t> helpNumbers;
    for (const uint32_t topic : TopicIndexOrder()) {
      helpNumbers.push_back(TopicIndexEntry(topic + 1)->helpNumber);
    }
    EXPECT_EQ(helpNumbers, c.helpNumbers);
  }
}

TEST_F(TopicIndexTest, IndexPageListsTheSortedTopicsUnderItsOwnHeader) {
  PageFrameDefine("TITLE ");
  TopicBegin("*B2,Zebra\n");
  TopicBegin("*B31,apple\n");
  const std::string longLine = "*B5," + std::string(47, 'L') + "\n";  // cut to 45
  TopicBegin(longLine.c_str());
  PagePrint();  // page 1, so that only the index page is compared
  const size_t before = Written().size();

  IndexPrint();

  const std::string crlf = "\r\n";
  std::string expected;
  expected += kMargin + "\x1C " + crlf;
  expected += kMargin + " " + crlf;
  expected += kMargin + kIndexHeading + crlf;
  expected += kMargin + kIndexRule;  // the header's fourth line has no line end
  expected += crlf;                  // the empty current line supplies it
  // Names from column 0, the page under PAGE (40-43) and the help number
  // in 50-53; a name of 40 or more characters pushes the page along.
  expected += kMargin + std::string(45, 'L') + "   1" + " " + "   5" + crlf;
  expected +=
      kMargin + "Zebra" + std::string(35, ' ') + "   1" + std::string(6, ' ') + "   2" + crlf;
  expected +=
      kMargin + "apple" + std::string(35, ' ') + "   1" + std::string(6, ' ') + "  31" + crlf;
  expected += crlf;                               // the empty current line
  for (int i = 0; i < 50; ++i) expected += crlf;  // padding to 54 body lines
  expected += crlf;                               // footer: two empty lines
  expected += "\x0C";
  const std::string written = Written().substr(before);
  EXPECT_EQ(written, expected) << DescribeDifference(expected, written);
  EXPECT_FALSE(runContext.helpFile.IsOpen());
  EXPECT_FALSE(runContext.includeFile.IsOpen());
}

TEST_F(TopicIndexTest, LongTitleCostsTheIndexHeaderItsFirstLine) {
  struct Case {
    std::string title;
    std::string header;  // the header's line texts after the index
  } cases[] = {
      {"SHORT ", kMargin + "\x1C |" + kMargin + " |" + kMargin + kIndexHeading + "|" + kMargin +
                     kIndexRule + "|<null>|"},
      // A title of 70 characters leaves the page header with its last line
      // padded to four lines; the first index line is appended to them and
      // only the second empties the header.
      {std::string(69, 'T') + " ",
       kMargin + " |" + kMargin + kIndexHeading + "|" + kMargin + kIndexRule + "|<null>|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.size());
    HeaderClear();
    FooterClear();
    RunStateReset();
    CreateInclude();
    PageFrameDefine(c.title);
    TopicBegin("*B1,A\n");
    IndexPrint();
    EXPECT_EQ(AreaTexts(AREA_HEADER), c.header);
  }
}

TEST_F(TopicIndexTest, NoTopicsGiveNoIndexPage) {
  PageFrameDefine("");
  const size_t before = Written().size();
  IndexPrint();
  EXPECT_EQ(Written().size(), before);
}

}  // namespace
