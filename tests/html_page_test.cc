#include "web/html_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "html_page_text.h"
#include "test_support.h"

namespace {

// The HTML of help text appended in one piece, with every element closed
// at the end.
std::string HtmlOf(const std::string& text, bool carets = true) {
  std::string html;
  HtmlText writer(&html);
  writer.Append(text.data(), text.size(), carets);
  writer.Close();
  return html;
}

const std::string WIDE_1 = "<span class=\"dw\" style=\"--n:1\">";

TEST(HtmlTextTest, CharactersColumnsAndFunctions) {
  const struct Case {
    const char* label;
    std::string text;
    std::string html;
    bool carets = true;
  } cases[] = {
      {"plain", "plain text\n", "plain text\n"},
      {"escapes", "a<b & \"c\" >d 'e'", "a&lt;b &amp; &quot;c&quot; &gt;d 'e'"},
      {"code page 437", "\xC9\xCD\xBB \x82t\xE9 \xE1 \x9C",
       "\u2554\u2550\u2557 \u00e9t\u0398 \u00df \u00a3"},
      {"DEL and 0xFF", "\x7F\xFF", "\u2302\u00a0"},
      {"tab at 0", "\tX", "        X"},
      {"tab at 2", "ab\tX", "ab      X"},
      {"tab at 8", "12345678\tX", "12345678        X"},
      {"tab at 9", "123456789\tX", "123456789       X"},
      {"two tabs", "a\tb\tc", "a       b       c"},
      // An escape and a character of more than one UTF-8 byte are one column.
      {"tab after an escape", "&\xCD\tX", "&amp;\u2550      X"},
      // The column starts again after a line end.
      {"tab on the next line", "abc\n\tX", "abc\n        X"},
      {"carets", "press ^Enter^ now", "press  <mark>Enter</mark>  now"},
      // The carets take columns 0 and 2: the TAB fills 3 to 7.
      {"carets on a tab's column", "^a^\tX", " <mark>a</mark>      X"},
      {"carets taken as they come", "^a^^b^", " <mark>a</mark>  <mark>b</mark> "},
      {"carets that are not", "a^b^c", "a^b^c", false},
      {"an unpaired caret", "x ^word", "x  <mark>word</mark>"},
      {"a highlight over the line end", "^Match\ncase^ is", " <mark>Match\ncase</mark>  is"},
      {"bold", "\002bold\002 x", "<b>bold</b> x"},
      {"underline", "\025u\025", "<u>u</u>"},
      {"italic", "\031i\031", "<i>i</i>"},
      {"superscript", "x\0242\024", "x<sup>2</sup>"},
      {"subscript", "H\0202\020O", "H<sub>2</sub>O"},
      {"strikeout", "\030gone\030", "<s>gone</s>"},
      {"letter quality", "\016serif\016", "<span class=\"lq\">serif</span>"},
      {"double width", "\027AB\027C", "<span class=\"dw\" style=\"--n:2\">AB</span>C"},
      {"double width over a tab", "\027a\tb\027",
       "<span class=\"dw\" style=\"--n:9\">a       b</span>"},
      // Overlapping functions still nest: the inner one closes and opens
      // again.
      {"overlapping", "\002a\025b\002c\025", "<b>a<u>b</u></b><u>c</u>"},
      {"nested", "\002a\025b\025c\002", "<b>a<u>b</u>c</b>"},
      {"open in a fixed order", "\025\002ab\025\002", "<b><u>ab</u></b>"},
      {"highlight inside bold", "\002a ^b^ c\002", "<b>a  <mark>b</mark>  c</b>"},
      {"double width innermost", "\027A\002B\002\027",
       WIDE_1 + "A</span><b>" + WIDE_1 + "B</span></b>"},
      {"on and off without text", "\002\002x\025\025", "x"},
      {"left on", "\002ab", "<b>ab</b>"},
      {"a function left on over the line end", "\002ab\ncd\002", "<b>ab\ncd</b>"},
      {"double width ends at the line end", "\027ab\ncd",
       "<span class=\"dw\" style=\"--n:2\">ab</span>\n<span class=\"dw\" "
       "style=\"--n:2\">cd</span>"},
      {"other control bytes left out", "a\033\001b\r\034c\007d", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(HtmlOf(c.text, c.carets), c.html);
  }
}

TEST(HtmlTextTest, CloseEndsTheElementsAndTheNextCharacterOpensThemAgain) {
  std::string html;
  HtmlText writer(&html);
  writer.Append("\002\025ab", 4, true);
  writer.Close();
  EXPECT_EQ(html, "<b><u>ab</u></b>");
  // Nothing opens without a character.
  writer.Close();
  EXPECT_EQ(html, "<b><u>ab</u></b>");
  std::string next;
  writer.SetOutput(&next);
  writer.Append("c\025d", 3, true);
  writer.Close();
  EXPECT_EQ(next, "<b><u>c</u>d</b>");
  // Reset switches everything off.
  writer.Reset();
  next.clear();
  writer.Append("e", 1, true);
  EXPECT_EQ(next, "e");
}

TEST(HtmlTextTest, PlainTextDropsControlBytesAndEscapes) {
  EXPECT_EQ(HtmlPlainText("A \002<B>\002 & \"C\"\t\xCD"), "A &lt;B&gt; &amp; &quot;C&quot; \u2550");
}

// The page of a run, with the index in help-file order unless given.
std::string PageText(const HtmlPage& page, std::vector<uint32_t> order = {}) {
  if (order.empty()) {
    for (uint32_t i = 0; i < page.TopicCount(); ++i) order.push_back(i);
  }
  return HtmlPageText(page, order);
}

// The part of html from the first occurrence of from up to, not including,
// the next occurrence of to after it.
std::string Between(const std::string& html, const std::string& from, const std::string& to) {
  const size_t start = html.find(from);
  if (start == std::string::npos) return "(no " + from + ")";
  const size_t end = html.find(to, start + from.size());
  return html.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(HtmlPageTest, HeadTitleAndNothingFetched) {
  HtmlPage page("MY <PROGRAM> \002DOC\002 \xCD");
  page.Finish();
  const std::string html = PageText(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
  EXPECT_NE(html.find("<title>MY &lt;PROGRAM&gt; DOC \u2550</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1>MY &lt;PROGRAM&gt; <b>DOC</b> \u2550</h1>"), std::string::npos);
  EXPECT_NE(html.find("<style>\n"), std::string::npos);
  for (const char* fetch : {"<script", "<link", " src=", "url(", "@import", "http"}) {
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  }
  // No topics: no contents and no index.
  EXPECT_EQ(html.find("<nav"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
}

TEST(HtmlPageTest, IntroductionTopicsMarksAndEnds) {
  HtmlPage page("T");
  page.PreambleLine("\n", 1);  // the parser drops only the LF after <pre>
  page.PreambleLine("Intro ^word^\n", 13);
  page.TopicBegin("Main Menu", 12, "H_Main_Menu");
  page.TopicLine("one\n", 4);
  page.PageMark();
  page.TopicLine("two", 3);  // a last line without its LF
  page.TopicEnd();
  page.TopicBegin("Open", 12345, "H_Open");
  page.TopicEnd();
  page.TopicBegin("Last", -5, "H_Last");
  page.TopicLine("x\n", 2);
  page.Finish();  // open at the end: no closing rule
  const std::string html = PageText(page);
  EXPECT_EQ(Between(html, "<section id=\"introduction\">", "<div"),
            "<section id=\"introduction\">\n<pre>\n\nIntro  <mark>word</mark> \n</pre>\n"
            "</section>\n");
  EXPECT_EQ(Between(html, "<section class=\"topic\" id=\"H_Main_Menu\">", "<section"),
            "<section class=\"topic\" id=\"H_Main_Menu\">\n<h2>Main Menu  (  12)</h2>\n"
            "<pre>\none\n</pre>\n<hr class=\"mark\">\n<pre>\ntwo\n</pre>\n<hr class=\"end\">\n"
            "</section>\n");
  EXPECT_EQ(Between(html, "<section class=\"topic\" id=\"H_Open\">", "<section"),
            "<section class=\"topic\" id=\"H_Open\">\n<h2>Open  (12345)</h2>\n"
            "<hr class=\"end\">\n</section>\n");
  EXPECT_EQ(Between(html, "<section class=\"topic\" id=\"H_Last\">", "</body>"),
            "<section class=\"topic\" id=\"H_Last\">\n<h2>Last  (  -5)</h2>\n<pre>\nx\n</pre>\n"
            "</section>\n");
}

TEST(HtmlPageTest, ContentsInHelpFileOrderIndexInTheGivenOrder) {
  HtmlPage page("T");
  page.TopicBegin("Menu", 3, "H_Menu");
  page.TopicBegin("Menu", 7, "H_Menu-2");
  page.TopicBegin("Exit & <Quit>", 1, "H_Exit___Quit_");
  page.TopicBegin("", 9, "H_");
  page.Finish();
  const std::string html = PageText(page, {2, 1, 0, 3});
  const std::string contents = Between(html, "<nav id=\"contents\">", "</nav>");
  const std::string index = Between(html, "<nav id=\"index\">", "</nav>");
  const std::string menu3 =
      "<tr><td><a href=\"#H_Menu\">Menu</a></td><td class=\"number\">3</td></tr>\n";
  const std::string menu7 =
      "<tr><td><a href=\"#H_Menu-2\">Menu</a></td><td class=\"number\">7</td></tr>\n";
  const std::string exit =
      "<tr><td><a href=\"#H_Exit___Quit_\">Exit &amp; &lt;Quit&gt;</a></td>"
      "<td class=\"number\">1</td></tr>\n";
  // A name that shows nothing shows its id.
  const std::string none = "<tr><td><a href=\"#H_\">H_</a></td><td class=\"number\">9</td></tr>\n";
  EXPECT_NE(contents.find(menu3 + menu7 + exit + none), std::string::npos) << contents;
  EXPECT_NE(index.find(exit + menu7 + menu3 + none), std::string::npos) << index;
  EXPECT_NE(html.find("<h2>Exit &amp; &lt;Quit&gt;  (   1)</h2>"), std::string::npos);
}

TEST(HtmlPageTest, FunctionsOfTheNameGoOnIntoTheTextAndEndWithTheTopic) {
  HtmlPage page("T");
  page.TopicBegin("\002Bold^", 1, "H__Bold_");
  page.TopicLine("text\n", 5);
  page.PageMark();
  page.TopicLine("more\025u\n", 7);
  page.TopicEnd();
  page.TopicBegin("Next", 2, "H_Next");
  page.TopicLine("plain ^high\n", 12);
  page.TopicBegin("After", 3, "H_After");
  page.TopicLine("plain\n", 6);
  page.Finish();
  const std::string html = PageText(page);
  // The name keeps its caret; bold runs on into the text, over the mark.
  EXPECT_NE(html.find("<h2><b>Bold^  (   1)</b></h2>\n<pre>\n<b>text\n</b></pre>\n"
                      "<hr class=\"mark\">\n<pre>\n<b>more<u>u\n</u></b></pre>\n"),
            std::string::npos)
      << html;
  // A highlight left on ends with its topic too.
  EXPECT_NE(html.find("<pre>\nplain  <mark>high\n</mark></pre>\n</section>\n"), std::string::npos);
  EXPECT_NE(html.find("<h2>After  (   3)</h2>\n<pre>\nplain\n</pre>"), std::string::npos);
}

TEST(HtmlPageTest, TextWithoutANamedTopic) {
  HtmlPage page("T");
  page.TopicBegin("A", 1, "H_A");
  page.TopicLine("\002a\n", 3);
  // "*B" naming no topic: the text goes on in the same section, the
  // functions end.
  page.TopicUnnamed();
  page.TopicLine("b\n", 2);
  page.TopicEnd();
  // After the end, the text of a topic without a name opens a section of
  // its own, without a heading or an id.
  page.TopicUnnamed();
  page.TopicLine("c\n", 2);
  page.Finish();
  const std::string html = PageText(page);
  EXPECT_NE(html.find("<pre>\n<b>a\n</b>b\n</pre>\n<hr class=\"end\">\n</section>\n"
                      "<section class=\"topic\">\n<pre>\nc\n</pre>\n</section>\n"),
            std::string::npos)
      << html;
}

TEST(HtmlPageTest, WriteGivesTheText) {
  HtmlPage page("T");
  page.PreambleLine("x\n", 2);
  page.TopicBegin("A", 1, "H_A");
  page.TopicLine("y\n", 2);
  page.Finish();
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/page.html";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(page.Write(file, {0}));
  std::fclose(file);
  const std::string written = ReadFileBytes(path);
  EXPECT_EQ(written.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(written.find("id=\"H_A\""), std::string::npos);
  EXPECT_EQ(written.substr(written.size() - 16), "</body>\n</html>\n");
  EXPECT_TRUE(RemoveTree(dir));
  if (FullDeviceAvailable()) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(page.Write(full, {0}));
    std::fclose(full);
  }
}

}  // namespace
