#include "web/html_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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
      // Double width comes in pieces that end after their blanks, so that a
      // line can wrap between them.
      {"double width over a tab", "\027a\tb\027",
       "<span class=\"dw\" style=\"--n:8\">a       </span>" + WIDE_1 + "b</span>"},
      {"double width words", "\027ab  c\027",
       "<span class=\"dw\" style=\"--n:4\">ab  </span>" + WIDE_1 + "c</span>"},
      // An escape and a character of more than one UTF-8 byte are one column.
      {"double width escapes", "\027a&\xCD\027",
       "<span class=\"dw\" style=\"--n:3\">a&amp;\u2550</span>"},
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

TEST(HtmlTextTest, HangColumn) {
  const struct Case {
    const char* label;
    std::string line;
    int hang;
    bool carets = true;
  } cases[] = {
      {"prose", "The text of a line\n", 0},
      {"leading blanks", "    indented text\n", 4},
      {"a key list", "   ^Open^     opens the box\n", 14},
      {"two blanks begin a second column", "word  next\n", 6},
      {"the first run of two only", "  a  b   c\n", 5},
      {"single blanks", "a b c d\n", 0},
      // A caret shows as a blank but is not one of the text's.
      {"a caret's blank makes no run", "press ^Enter^ to go\n", 0},
      {"nor ends one", "a ^ b\n", 4},
      {"a caret in front", "^Enter^, or\n", 1},
      {"a caret is text without carets", "x  ^y\n", 3, false},
      {"a TAB is its blanks", "key\tvalue\n", 8},
      {"a TAB of one column", "1234567\tx\n", 0},
      {"blanks at the end", "text    \n", 0},
      {"codes take no column", "\002ab\002  cd\n", 4},
      {"double width takes two", "\027ab\027  cd\n", 6},
      {"two blanks of double width", "ab\027 \027 cd\n", 5},
      {"no LF", "  x", 2},
      {"blanks only", "    \n", -1},
      {"nothing", "\n", -1},
      {"codes only", "\002\025\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string html;
    HtmlText writer(&html);
    EXPECT_EQ(writer.HangColumn(c.line.data(), c.line.size(), c.carets), c.hang);
  }
  // Double width switched on in a line before.
  std::string html;
  HtmlText writer(&html);
  writer.Append("\027\n", 2, true);
  EXPECT_EQ(writer.HangColumn("a  b\n", 5, true), 6);
}

TEST(HtmlTextTest, PhraseKeys) {
  const struct Case {
    std::string text;
    std::string key;
    bool carets = true;
  } cases[] = {
      {"Setup", "setup"},
      {"  Main   Menu ", "main menu"},
      {"Tab\tand^Caret", "tab and caret"},
      {"^x^", "^x^", false},
      {"\002Bold\002 Text\033", "bold text"},
      {"CAF\x90 \x82", "caf\x90 \x82"},
      {"  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HtmlPhraseKey(c.text.data(), c.text.size(), c.carets), c.key);
  }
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

// The links of a topic's heading row, after its heading.
std::string HeadLinks(const std::string& id) {
  return "<a class=\"self\" href=\"#" + id +
         "\" aria-label=\"Link to this topic\">#</a><a class=\"back\" href=\"#contents\">"
         "Contents</a></div>\n";
}

TEST(HtmlPageTest, HeadTitleAndNothingFetched) {
  HtmlPage page("MY <PROGRAM> \002DOC\002 \xCD");
  page.Finish();
  const std::string html = PageText(page);
  EXPECT_EQ(
      html.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
  EXPECT_NE(html.find("<title>MY &lt;PROGRAM&gt; DOC \u2550</title>"), std::string::npos);
  EXPECT_NE(html.find("<style>\n"), std::string::npos);
  for (const char* fetch : {"<link", " src=", "url(", "@import", "http"}) {
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  }
  // No topics: no skip link, no sentence on links, no contents and no
  // index, nothing for the script to do.
  EXPECT_NE(html.find("</head>\n<body>\n<header>\n<h1>MY &lt;PROGRAM&gt; <b>DOC</b> \u2550</h1>\n"
                      "</header>\n<main>\n</main>\n</body>\n</html>\n"),
            std::string::npos)
      << html;
}

TEST(HtmlPageTest, LanguageLandmarksSkipLinkAndScript) {
  HtmlPage page("T", "de-CH");
  page.PreambleLine("x\n", 2);
  page.TopicBegin("A", 1, "H_A");
  page.Finish();
  const std::string html = PageText(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"de-CH\">\n<head>\n", 0), 0u);
  EXPECT_NE(
      html.find("</head>\n<body>\n<a class=\"skip\" href=\"#topics\">Skip to the topics</a>\n"
                "<header>\n<h1>T</h1>\n<p class=\"about\">A highlighted or underlined word in "
                "the text that names a topic is a link to that topic.</p>\n</header>\n"
                "<main>\n<section id=\"introduction\">\n"),
      std::string::npos)
      << html;
  EXPECT_NE(html.find("<nav id=\"contents\" aria-label=\"Contents\">\n<h2>Contents</h2>\n"),
            std::string::npos);
  EXPECT_NE(html.find("<nav id=\"index\" aria-label=\"Index\">\n<h2>Index</h2>\n"),
            std::string::npos);
  EXPECT_NE(html.find("</div>\n<div id=\"topics\">\n<section class=\"topic\" id=\"H_A\">\n"),
            std::string::npos);
  // The script inside, after the topics; it fetches nothing.
  const size_t script = html.find("</section>\n</div>\n</main>\n<script>\n");
  ASSERT_NE(script, std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 26), "</script>\n</body>\n</html>\n");
  EXPECT_EQ(html.find("<script", 0), html.find("<script>"));
  for (const char* fetch : {"<link", " src=", "url(", "@import", "http", "fetch("}) {
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  }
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
            "<section class=\"topic\" id=\"H_Main_Menu\">\n<div class=\"head\"><h2>Main Menu "
            "(12)</h2>" +
                HeadLinks("H_Main_Menu") +
                "<pre>\none\n</pre>\n<hr class=\"mark\">\n<pre>\ntwo\n</pre>\n<hr class=\"end\">\n"
                "</section>\n");
  EXPECT_EQ(Between(html, "<section class=\"topic\" id=\"H_Open\">", "<section"),
            "<section class=\"topic\" id=\"H_Open\">\n<div class=\"head\"><h2>Open (12345)</h2>" +
                HeadLinks("H_Open") + "<hr class=\"end\">\n</section>\n");
  EXPECT_EQ(Between(html, "<section class=\"topic\" id=\"H_Last\">", "</div>\n</main>"),
            "<section class=\"topic\" id=\"H_Last\">\n<div class=\"head\"><h2>Last (-5)</h2>" +
                HeadLinks("H_Last") + "<pre>\nx\n</pre>\n</section>\n");
}

TEST(HtmlPageTest, ContentsInHelpFileOrderIndexInTheGivenOrder) {
  HtmlPage page("T");
  page.TopicBegin("Menu", 3, "H_Menu");
  page.TopicBegin("Menu", 7, "H_Menu-2");
  page.TopicBegin("Exit & <Quit>", 1, "H_Exit___Quit_");
  page.TopicBegin(" \002\002", 9, "H__");
  page.Finish();
  const std::string html = PageText(page, {2, 1, 0, 3});
  const std::string contents = Between(html, "<nav id=\"contents\"", "</nav>");
  const std::string index = Between(html, "<nav id=\"index\"", "</nav>");
  const std::string menu3 =
      "><td><a href=\"#H_Menu\">Menu</a></td><td class=\"number\">3</td></tr>\n";
  const std::string menu7 =
      "><td><a href=\"#H_Menu-2\">Menu</a></td><td class=\"number\">7</td></tr>\n";
  const std::string exit =
      "><td><a href=\"#H_Exit___Quit_\">Exit &amp; &lt;Quit&gt;</a></td>"
      "<td class=\"number\">1</td></tr>\n";
  // A name that shows nothing shows as its placeholder.
  const std::string none =
      "><td><a href=\"#H__\">(topic 9)</a></td><td class=\"number\">9</td></tr>\n";
  EXPECT_NE(contents.find("<tr" + menu3 + "<tr" + menu7 + "<tr" + exit + "<tr" + none),
            std::string::npos)
      << contents;
  // Each initial's first row has the id its entry in the bar leads to.
  EXPECT_NE(index.find("<tr id=\"index-E\"" + exit + "<tr id=\"index-M\"" + menu7 + "<tr" + menu3 +
                       "<tr id=\"index-other\"" + none),
            std::string::npos)
      << index;
  EXPECT_NE(html.find("<h2>Exit &amp; &lt;Quit&gt; (1)</h2>"), std::string::npos);
  // Its functions still go on into the text.
  EXPECT_NE(html.find("<h2>(topic 9)</h2>"), std::string::npos);
}

TEST(HtmlPageTest, TheBarOfInitialsFollowsTheIndex) {
  HtmlPage page("T");
  // In the index's order: bytes below "A", capitals, bytes between "Z" and
  // "a", small letters, bytes above "z".
  const char* const names[] = {"9 Lives", "Alpha", "Apple", "Beta",
                               "_x",      "alpha", "beta",  "\x82t\x82"};
  for (const char* name : names) page.TopicBegin(name, 1, std::string("H_") + name);
  page.Finish();
  const std::string html = PageText(page);
  EXPECT_NE(html.find("<h2>Index</h2>\n<p class=\"az\"><a href=\"#index-other\">#</a> "
                      "<a href=\"#index-A\">A</a> <a href=\"#index-B\">B</a> "
                      "<a href=\"#index-a\">a</a> <a href=\"#index-b\">b</a></p>\n<table>\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<tr id=\"index-other\"><td><a href=\"#H_9 Lives\">"), std::string::npos);
  EXPECT_NE(html.find("<tr id=\"index-A\"><td><a href=\"#H_Alpha\">"), std::string::npos);
  EXPECT_NE(html.find("<tr><td><a href=\"#H_Apple\">"), std::string::npos);
  EXPECT_NE(html.find("<tr id=\"index-a\"><td><a href=\"#H_alpha\">"), std::string::npos);
  EXPECT_EQ(html.find("<tr id=\"index-other\"><td><a href=\"#H__x\">"), std::string::npos);
  // The contents have no such ids.
  EXPECT_NE(html.find("<tbody>\n<tr><td><a href=\"#H_9 Lives\">"), std::string::npos);
}

TEST(HtmlPageTest, RowsComeInGroupsOf250) {
  HtmlPage page("T");
  for (int i = 0; i < 501; ++i) page.TopicBegin("N", 1, "H_N-" + std::to_string(i));
  page.Finish();
  const std::string html = PageText(page);
  const std::string contents = Between(html, "<nav id=\"contents\"", "</nav>");
  // Two full groups, marked as such, and the rest.
  EXPECT_NE(contents.find("</thead>\n<tbody class=\"g\">\n<tr><td><a href=\"#H_N-0\">"),
            std::string::npos);
  EXPECT_NE(contents.find("H_N-249\">N</a></td><td class=\"number\">1</td></tr>\n</tbody>\n"
                          "<tbody class=\"g\">\n<tr><td><a href=\"#H_N-250\">"),
            std::string::npos);
  EXPECT_NE(contents.find("H_N-499\">N</a></td><td class=\"number\">1</td></tr>\n</tbody>\n"
                          "<tbody>\n<tr><td><a href=\"#H_N-500\">N</a></td><td class=\"number\">1"
                          "</td></tr>\n</tbody>\n</table>\n"),
            std::string::npos);
  size_t groups = 0;
  for (size_t at = contents.find("<tbody"); at != std::string::npos;
       at = contents.find("<tbody", at + 1)) {
    ++groups;
  }
  EXPECT_EQ(groups, 3u);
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
  // An underline ends what is open where it begins: it may be a link.
  EXPECT_NE(html.find("<h2><b>Bold^ (1)</b></h2>" + HeadLinks("H__Bold_") +
                      "<pre>\n<b>text\n</b></pre>\n<hr class=\"mark\">\n<pre>\n<b>more</b><b><u>u\n"
                      "</u></b></pre>\n"),
            std::string::npos)
      << html;
  // A highlight left on ends with its topic too.
  EXPECT_NE(html.find("<pre>\nplain  <mark>high\n</mark></pre>\n</section>\n"), std::string::npos);
  EXPECT_NE(html.find("<h2>After (3)</h2>" + HeadLinks("H_After") + "<pre>\nplain\n</pre>"),
            std::string::npos);
}

// A line of a topic's text, given as a C string.
void TopicLine(HtmlPage* page, const char* line) {
  page->TopicLine(line, std::strlen(line));
}

TEST(HtmlPageTest, LinesThatGoOnUnderTheSameColumnShareABlock) {
  HtmlPage page("T");
  page.TopicBegin("A", 1, "H_A");
  TopicLine(&page, "Intro text\n");
  TopicLine(&page, "   ^Open^     opens\n");
  TopicLine(&page, "\n");  // shows nothing: stays in the block
  TopicLine(&page, "   ^Quit^     leaves \002the\n");
  TopicLine(&page, "program\002\n");
  TopicLine(&page, "    indented\n");
  page.Finish();
  const std::string html = PageText(page);
  // Bold ends where its block ends, and opens again in the next.
  EXPECT_NE(
      html.find("<pre>\nIntro text\n<span class=\"h\" style=\"--h:14\">    <mark>Open</mark>"
                "      opens\n\n    <mark>Quit</mark>      leaves <b>the\n</b></span><b>program"
                "</b>\n<span class=\"h\" style=\"--h:4\">    indented\n</span></pre>\n"),
      std::string::npos)
      << html;
}

TEST(HtmlPageTest, PhrasesThatNameATopicAreLinks) {
  HtmlPage page("T");
  page.PreambleLine("Start at ^Main Menu^.\n", 22);
  page.TopicBegin("Main Menu", 1, "H_Main_Menu");
  TopicLine(&page, "See ^setup^, ^Other^ and \025Printer setup\025.\n");
  TopicLine(&page, "A ^Main Menu^ is this topic.\n");
  TopicLine(&page, "Over ^Setup\n");
  TopicLine(&page, "lines^ and ^Setup\n");
  page.TopicBegin("Setup", 8, "H_Setup");
  TopicLine(&page, "Back to ^main \t menu^, not ^Setup^.\n");  // the TAB: 2 columns
  page.TopicBegin("Setup", 9, "H_Setup-2");
  TopicLine(&page, "^Setup^ here\n");
  page.TopicBegin("Printer  Setup", 11, "H_Printer__Setup");
  TopicLine(&page, "\002^Setup^\002 and ^\025Setup\025^\n");
  page.Finish();
  const std::string html = PageText(page);
  const std::string main = Between(html, "id=\"H_Main_Menu\">", "</section>");
  EXPECT_NE(
      html.find("Start at  <a class=\"ref\" href=\"#H_Main_Menu\"><mark>Main Menu</mark></a> ."),
      std::string::npos)
      << html;
  // Letters compared without case, blanks as one; the first topic of a
  // name; a phrase within one line; not the topic itself.
  EXPECT_NE(main.find("See  <a class=\"ref\" href=\"#H_Setup\"><mark>setup</mark></a> ,  "
                      "<mark>Other</mark>  and <a class=\"ref\" href=\"#H_Printer__Setup\"><u>"
                      "Printer setup</u></a>.\nA  <mark>Main Menu</mark>  is this topic.\n"
                      "Over  <mark>Setup\nlines</mark>  and  <mark>Setup\n</mark>"),
            std::string::npos)
      << main;
  EXPECT_NE(html.find("Back to  <a class=\"ref\" href=\"#H_Main_Menu\"><mark>main    menu</mark>"
                      "</a> , not  <mark>Setup</mark> .\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find(" <a class=\"ref\" href=\"#H_Setup\"><mark>Setup</mark></a>  here\n"),
            std::string::npos);
  // What is open ends at a phrase's edges; phrases do not nest.
  EXPECT_NE(html.find("<b> </b><a class=\"ref\" href=\"#H_Setup\"><b><mark>Setup</mark></b></a>"
                      "<b> </b> and  <a class=\"ref\" href=\"#H_Setup\"><u><mark>Setup</mark></u>"
                      "</a> \n"),
            std::string::npos)
      << html;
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
