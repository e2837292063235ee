/*
 * Counts, words and prints the warnings of one help file at a time. Warn, the template in the
 * header, first asks WarningCounted; only a true answer leads on to WarningFilled, which builds
 * the sentence from a row of ROWS, and to WarningShow, which prints it. The name, the two
 * switches, the count and the last lines are shared by these functions without a lock.
 * WarningsStart sets them and so comes before a file's first warning; WarningsFinish comes after
 * its last.
 */
#include "app/warnings.h"

#include <cstdio>

#include "platform/echoed.h"

namespace {

std::string helpFileName;
// Stops the printing, not the counting: WarningCount gives the same number either way.
bool warningsQuiet = false;
// Chooses the page column of ROWS where a row has one.
bool warningsForPage = false;
// Includes the warnings past the shown limit, but not those dropped as a second of their kind on a
// line.
uint64_t warningCount = 0;
// The line of each kind's last warning, so that a line gets one of a kind.
uint64_t lastLine[WARNING_KINDS];

}  // namespace

void WarningsStart(const std::string& helpName, bool quiet, bool forPage) {
  helpFileName = helpName;
  warningsQuiet = quiet;
  warningsForPage = forPage;
  warningCount = 0;
  for (uint64_t& line : lastLine) line = 0;
}

bool WarningCounted(uint64_t line, WarningKind kind) {
  if (line != 0 && lastLine[kind] == line) return false;
  lastLine[kind] = line;
  ++warningCount;
  // The count has already gone up, so the 100th warning is still shown and the 101st is the first
  // that is not.
  return !warningsQuiet && warningCount <= WARNINGS_SHOWN_MAX;
}

void WarningShow(uint64_t line, const std::string& text) {
  // Standard output may be buffered; writing it out first keeps the warning behind the output that
  // came before it when both go to the same place.
  std::fflush(stdout);
  if (line == 0) {
    std::fprintf(stderr, "quillo: warning: %s\n", text.c_str());
  } else {
    std::fprintf(stderr, "%s:%llu: warning: %s\n", helpFileName.c_str(),
                 static_cast<unsigned long long>(line), text.c_str());
  }
}

// Reports only what the limit held back: a count of 100 prints nothing, 101 gives "1 more
// warning", 103 gives "3 more warnings". The count is left as it is, so WarningCount can still be
// asked afterwards.
void WarningsFinish() {
  if (warningsQuiet || warningCount <= WARNINGS_SHOWN_MAX) return;
  const uint64_t more = warningCount - WARNINGS_SHOWN_MAX;
  std::fprintf(stderr, "quillo: warning: %s: %llu more warning%s not shown\n", helpFileName.c_str(),
               static_cast<unsigned long long>(more), more == 1 ? "" : "s");
}

uint64_t WarningCount() {
  return warningCount;
}

namespace {

// One text's kind and its wordings, in which {N} and {N|one|more} are the fields that
// WarningFilled replaces. Each field's number is a single digit, and the wording must close every
// brace it opens.
struct WarningRow {
  WarningText text;
  WarningKind kind;
  const char* manual;
  const char* page;  // null: as the manual's
};

// Every warning's words, by its text.
constexpr WarningRow ROWS[] = {
    {TEXT_IDENTIFIER_CHANGED, WARN_IDENTIFIER_CHANGED,
     "topic name {1} is not an identifier: the include file has H_{2}",
     "topic name {1} is not an identifier: the page identifies it as H_{2}"},
    {TEXT_NAME_EMPTY, WARN_NAME_EMPTY, "topic has no name: its identifier is the bare H_", nullptr},
    {TEXT_NAME_CUT, WARN_NAME_CUT, "topic name is longer than 45 characters: it is cut to {1}",
     nullptr},
    {TEXT_NUMBER_CUT, WARN_NUMBER_CUT,
     "help number {1} is longer than 9 characters: only {2} is read", nullptr},
    {TEXT_IDENTIFIER_REPEATED, WARN_IDENTIFIER_REPEATED,
     "identifier H_{1} is already defined by the topic on line {2}: the include file defines it "
     "twice",
     "identifier H_{1} is already defined by the topic on line {2}: the page identifies this one "
     "as H_{1}-{3}"},
    {TEXT_NUMBER_REPEATED, WARN_NUMBER_REPEATED,
     "help number {1} is already given to the topic on line {2}: both topics open the same help",
     nullptr},
    {TEXT_NUMBER_NOT_A_NUMBER, WARN_NUMBER_NOT_A_NUMBER,
     "help number {1} is not a number: the topic gets {2}", nullptr},
    {TEXT_NUMBER_CHANGED, WARN_NUMBER_CHANGED,
     "help number {1} does not fit in 16 bits: it is written as {2}", nullptr},
    {TEXT_NO_TOPIC_SHORT, WARN_NO_TOPIC,
     "\"*B\" line names no topic (it is shorter than 4 characters): the line is not printed, and "
     "no title, index entry or identifier is made",
     nullptr},
    {TEXT_NO_TOPIC_NO_COMMA, WARN_NO_TOPIC,
     "\"*B\" line names no topic (it has no comma): the line is not printed, and no title, index "
     "entry or identifier is made",
     nullptr},
    {TEXT_MARKER_INSIDE_LINE, WARN_MARKER_INSIDE,
     "\"*{1}\" inside the line {2}: the line is not printed", nullptr},
    {TEXT_MARKER_INSIDE_PIECE, WARN_MARKER_INSIDE,
     "\"*{1}\" inside the line {2}: the {3} characters of the line read with it are not printed",
     nullptr},
    {TEXT_TEXT_CUT, WARN_TEXT_CUT,
     "text is cut at the line width: {1} {1|byte|bytes} (control codes included) not printed",
     nullptr},
    {TEXT_LINE_SPLIT, WARN_LINE_SPLIT,
     "line is longer than 131 characters: it is split, and each piece of 132 is handled as a "
     "line of its own",
     nullptr},
    {TEXT_BETWEEN_TOPICS, WARN_BETWEEN_TOPICS,
     "text between topics is left out of the manual ({1} {1|line|lines})",
     "text between topics is left out of the page ({1} {1|line|lines})"},
    {TEXT_AFTER_NUL, WARN_AFTER_NUL,
     "a NUL byte ends the line's text: the {1} {1|byte|bytes} after it are not read", nullptr},
    {TEXT_AFTER_CTRL_Z, WARN_AFTER_CTRL_Z,
     "Ctrl-Z (0x1A) ends the help file here: the rest of the file is not read", nullptr},
    {TEXT_CONTROL_BYTE, WARN_CONTROL_BYTE,
     "control byte {1} ({2}) has no printer function: it goes to the printer as it is",
     "control byte {1} ({2}) has no printer function: the page leaves it out"},
    {TEXT_TOPIC_OPEN, WARN_TOPIC_OPEN,
     "topic is still open at the end of the file (no \"*E\"): it gets no closing rule", nullptr},
    {TEXT_FUNCTION_ON, WARN_FUNCTION_ON,
     "{1} {2|is|are} still on at the end of the topic: {2|it stays|they stay} on for what follows",
     "{1} {2|is|are} still on at the end of the topic: the page ends {2|it|them} there"},
    {TEXT_TITLE_LONG, WARN_TITLE_LONG,
     "the title has {1} characters: every page header loses its date, time and title lines (a "
     "title of {2} characters keeps them)",
     nullptr},
    {TEXT_TITLE_UTF8, WARN_TITLE_UTF8,
     "the title is UTF-8 text; the manual prints it in code page 437, where \"{1}\" is \"{2}\"",
     nullptr},
    {TEXT_LINE_UTF8, WARN_LINE_UTF8,
     "the line is UTF-8 text; the manual and the DOS program show it in code page 437",
     "the line is UTF-8 text; the page and the DOS program show it in code page 437"},
};
static_assert(sizeof ROWS / sizeof ROWS[0] == WARNING_TEXTS, "a row for every text");

// WarningKindOf and WarningFilled use the text's value as an index into ROWS, without a search. A
// new text therefore needs its row at the same place as its enumerator; a swapped pair stops the
// build here instead of giving a warning the wrong words.
constexpr bool RowsInOrder() {
  for (int i = 0; i < WARNING_TEXTS; ++i) {
    if (ROWS[i].text != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the rows in the order of their texts");

}  // namespace

WarningKind WarningKindOf(WarningText text) {
  return ROWS[text].kind;
}

// Letters other than B and E all count as page marks, and only for those does inTopic change the
// answer.
const char* WarningMarkerMeaning(char marker, bool inTopic) {
  return marker == 'B'   ? "begins a topic"
         : marker == 'E' ? "ends the topic"
         : inTopic       ? "is a page mark"
                         : "is a page mark (outside a topic it does nothing)";
}

// Walks the wording once and copies it, replacing the fields. Only the wording is searched for
// braces, never the values, so a topic name that holds "{1}" comes out as it was typed.
std::string WarningFilled(WarningText text, const std::vector<std::string>& values) {
  const WarningRow& row = ROWS[text];
  const std::string words = warningsForPage && row.page != nullptr ? row.page : row.manual;
  std::string filled;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != '{') {
      filled += words[i];
      continue;
    }
    const size_t close = words.find('}', i);
    const std::string field = words.substr(i + 1, close - i - 1);
    // '1' becomes index 0. A digit without a value falls to the size test below and gives an empty
    // text.
    const size_t n = static_cast<size_t>(field[0] - '1');
    // The two branches differ in kind, so the conditional yields a temporary string, which the
    // reference keeps alive to the end of this pass.
    const std::string& value = n < values.size() ? values[n] : std::string();
    const size_t bar = field.find('|');
    if (bar == std::string::npos) {
      filled += value;
    } else {
      const size_t second = field.find('|', bar + 1);
      // For "1|byte|bytes" bar is 1 and second is 6: the value "1" takes the four characters
      // "byte", any other value takes what follows the second bar, "bytes". The comparison is with
      // the value's text, so it relies on numbers being written plainly.
      filled += value == "1" ? field.substr(bar + 1, second - bar - 1) : field.substr(second + 1);
    }
    // The loop's own step then moves past the closing brace.
    i = close;
  }
  return filled;
}

// The overloads let WarningShowText turn each argument of Warn into a string by its type; a text
// given this way goes in without quotes or escapes.
std::string WarningWords(const std::string& text) {
  return text;
}

std::string WarningWords(const char* text) {
  return text;
}

// Takes exactly length bytes, since a quote may point into the middle of a help line, where no NUL
// ends it.
std::string WarningWords(WarningQuote quote) {
  return "\"" + ShownName(std::string(quote.text, quote.length)) + "\"";
}

std::string WarningWords(WarningByte byte) {
  return "0x" + HexDigits(byte.byte);
}

// The header's overloads for the other integer types all end here. One is written as exactly "1",
// which WarningFilled needs to choose a singular form.
std::string WarningWords(int64_t number) {
  return std::to_string(number);
}
