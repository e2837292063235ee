/*
 * Runs whole help files through ScanHelpFile with an HtmlPage as the run's output, then checks the
 * page's text and the warnings written to standard error. PageOf carries both tests: it writes and
 * opens the file, scans it, returns the HTML and leaves the warning lines in warnings_. The run's
 * state is shared by the whole process, so PageOf puts the manual output back at the end, and the
 * table of warning cases resets the state before each file.
 */
#include "app/html_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/manual_output.h"
#include "app/page_output.h"
#include "app/run_output.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/warnings.h"
#include "documenter_fixture.h"
#include "html_page_text.h"
#include "print/printer.h"
#include "web/html_page.h"

namespace {

// The scanner with a page: what it hands the page, and what it says.
class HtmlRunTest : public DocumenterTest {
 protected:
  // The page of a help file holding bytes; its warnings go to warnings_.
  std::string PageOf(const std::string& bytes) {
    WriteFileBytes(Path("t.hlp"), bytes);
    runContext.helpName = Path("t.hlp");
    // A fatal ASSERT needs a function returning void, so a failed open is only recorded here and
    // the scan still goes ahead.
    EXPECT_TRUE(runContext.helpFile.Open(runContext.helpName));
    WarningsStart("t.hlp", false, true);  // in the page's words
    HtmlPage page("T");
    PageOutput output(&page);
    RunOutputSet(&output);
    testing::internal::CaptureStderr();
    ScanHelpFile();
    // Comes before the capture is collected, so anything it still writes is among the lines
    // compared.
    WarningsFinish();
    std::istringstream text(testing::internal::GetCapturedStderr());
    // One test calls PageOf many times on the same fixture, so the lines of the previous file must
    // go.
    warnings_.clear();
    for (std::string line; std::getline(text, line);) warnings_.push_back(line);
    page.Finish();
    const std::string html = HtmlPageText(page, TopicIndexOrder());
    // The output and its page are locals of this function, so the run must stop using them before
    // it returns.
    RunOutputSet(&ManualOutputOfRun());
    return html;
  }

  static size_t Count(const std::string& html, const std::string& part) {
    size_t n = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
    return n;
  }

  std::vector<std::string> warnings_;
};

TEST_F(HtmlRunTest, TheScannersReadingReachesThePageAndNothingElse) {
  // 140 characters are one piece of 132 and a rest of 8, the two lines of x expected below.
  const std::string longLine(140, 'x');
  // The length 4 is given because the NUL would otherwise end the literal at "a". The last "*E"
  // closes no topic.
  const std::string html = PageOf(
      "Intro line\n"
      "*P\n"
      "*B3,Menu\n"
      "Menu text ^hi^\n"
      "*E\n"
      "between\n"
      "*B7,Menu\n"
      "Second *P mark here\n"
      "after\n"
      "*E\n"
      "*B1,Exit\n" +
      longLine + "\n" + std::string("a\0b\n", 4) +
      "*E\n"
      "*E\n");
  // The "*P" that follows the introduction's line leaves no rule in its section.
  EXPECT_NE(html.find("<section id=\"introduction\">\n<pre>\nIntro line\n</pre>\n</section>\n"),
            std::string::npos)
      << html;
  // Three sections, the repeated identifier numbered.
  EXPECT_NE(html.find("<section class=\"topic\" id=\"H_Menu\">\n<div class=\"head\"><h2>Menu (3)"
                      "</h2>"),
            std::string::npos)
      << html;
  // Each caret leaves a space as well as switching the mark, hence two spaces before the mark and
  // one after it.
  EXPECT_NE(html.find("Contents</a></div>\n<pre>\nMenu text  <mark>hi</mark> \n</pre>\n"
                      "<hr class=\"end\">\n</section>\n<section class=\"topic\" id=\"H_Menu-2\">\n"
                      "<div class=\"head\"><h2>Menu (7)</h2>"),
            std::string::npos)
      << html;
  // A "*P" inside a line turns the whole line into the rule, so none of its words are printed.
  EXPECT_NE(html.find("Contents</a></div>\n<hr class=\"mark\">\n<pre>\nafter\n</pre>\n"
                      "<hr class=\"end\">\n"),
            std::string::npos)
      << html;
  // The scanner's pieces of 132 characters; the text after a NUL is gone.
  EXPECT_NE(html.find("<pre>\n" + std::string(132, 'x') + "\nxxxxxxxx\na\n</pre>\n"),
            std::string::npos)
      << html;
  // Three rules for four "*E" lines: the one outside a topic adds none.
  EXPECT_EQ(Count(html, "<hr class=\"end\">"), 3u);
  EXPECT_EQ(Count(html, "<section class=\"topic\""), 3u);
  EXPECT_EQ(html.find("between"), std::string::npos);
  EXPECT_EQ(html.find("Second"), std::string::npos);
  // The index in the manual's order: Exit, then the two Menus as the
  // exchange sort leaves them, the second first.
  const std::string index = html.substr(html.find("<nav id=\"index\""));
  const size_t exitRow = index.find("href=\"#H_Exit\"");
  // Starting from Menu (3), Menu (7), Exit, the first Menu changes places with Exit and so lands
  // behind the second.
  const size_t menu2Row = index.find("href=\"#H_Menu-2\"");
  // The closing quote keeps this search from matching H_Menu-2.
  const size_t menuRow = index.find("href=\"#H_Menu\"");
  EXPECT_LT(exitRow, menu2Row);
  EXPECT_LT(menu2Row, menuRow);
  // npos is the largest size_t, so with the two comparisons above this shows that all three rows
  // were found.
  EXPECT_NE(menuRow, std::string::npos);
  // Nothing reached printer control or the include file.
  EXPECT_EQ(BodyLineCount(), 0);
  EXPECT_EQ(printerState.pageNumber, 1);
  runContext.includeFile.Close();
  runContext.includeFile.Place();
  EXPECT_EQ(ReadFileBytes(runContext.includeName), "");
}

TEST_F(HtmlRunTest, WarningsSayWhatThePageDoes) {
  const struct Case {
    const char* label;
    // Control bytes are written in octal, which stops after three digits; "\x02bold" would be read
    // as the byte 0x2B followed by "old".
    std::string help;
    // Compared as a whole and in order, so an empty list demands that the file gives no warning.
    std::vector<std::string> warnings;
  } cases[] = {
      {"identifier changed",
       "*B5,What's new?\n*E\n",
       {"t.hlp:1: warning: topic name \"What's new?\" is not an identifier: the page identifies "
        "it as H_What_s_new_"}},
      {"identifier repeated",
       "*B1,A\n*E\n*B2,A\n*E\n*B3,A\n*E\n",
       {"t.hlp:3: warning: identifier H_A is already defined by the topic on line 1: the page "
        "identifies this one as H_A-2",
        "t.hlp:5: warning: identifier H_A is already defined by the topic on line 1: the page "
        "identifies this one as H_A-3"}},
      {"between topics",
       "*B1,A\n*E\nnote\n*B2,B\n*E\n",
       {"t.hlp:3: warning: text between topics is left out of the page (1 line)"}},
      {"control byte",
       "*B1,A\nx\033y\n*E\n",
       {"t.hlp:2: warning: control byte 0x1B (ESC) has no printer function: the page leaves it "
        "out"}},
      {"a TAB is shown", "*B1,A\na\tb\n*E\n", {}},
      {"no line width", "*B1,A\n" + std::string(131, 'x') + "\n*E\n", {}},
      {"function left on",
       "*B1,A\n\002bold\n*E\n",
       {"t.hlp:3: warning: bold (0x02) is still on at the end of the topic: the page ends it "
        "there"}},
      {"functions left on",
       "*B1,A\n\002\025bold\n*B2,B\n*E\n",
       {"t.hlp:3: warning: bold (0x02), underline (0x15) are still on at the end of the topic: "
        "the page ends them there"}},
      {"topic open",
       "*B1,A\ntext\n",
       {"t.hlp:1: warning: topic is still open at the end of the file (no \"*E\"): it gets no "
        "closing rule"}},
      {"marker inside",
       "*B1,A\nPress *Enter* now\n",
       {"t.hlp:2: warning: \"*E\" inside the line ends the topic: the line is not printed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Nearly all cases name a topic A, which would count as a repeat if the index still held the
    // one before.
    RunStateReset();
    PageOf(c.help);
    EXPECT_EQ(warnings_, c.warnings);
  }
}

}  // namespace
