#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Warnings about a help file: each place where the manual or the include
// file is not what the help text says. They go to standard error, one line
// each, in the form editors and build logs read:
//   <help file>:<line>: warning: <text>
//   quillo: warning: <text>            (where no line is concerned)
// They change neither the outputs nor the exit status of a run.

enum WarningKind {
  WARN_IDENTIFIER_CHANGED,
  WARN_NAME_EMPTY,
  WARN_NAME_CUT,
  WARN_NUMBER_CUT,
  WARN_IDENTIFIER_REPEATED,
  WARN_NUMBER_REPEATED,
  WARN_NUMBER_NOT_A_NUMBER,
  WARN_NUMBER_CHANGED,
  WARN_NO_TOPIC,
  WARN_MARKER_INSIDE,
  WARN_TEXT_CUT,
  WARN_LINE_SPLIT,
  WARN_BETWEEN_TOPICS,
  WARN_AFTER_NUL,
  WARN_AFTER_CTRL_Z,
  WARN_CONTROL_BYTE,
  WARN_TOPIC_OPEN,
  WARN_FUNCTION_ON,
  WARN_TITLE_LONG,
  WARN_TITLE_UTF8,
  WARN_LINE_UTF8,
  WARNING_KINDS
};

// Warnings past this many in one help file are only counted.
constexpr uint64_t WARNINGS_SHOWN_MAX = 100;

// What a warning says: one text a row of the table in warnings.cc, each of
// one kind (a line gets one warning of a kind), with the web page's wording
// beside the manual's where they differ.
enum WarningText {
  TEXT_IDENTIFIER_CHANGED,  // {1} the name, quoted; {2} its identifier
  TEXT_NAME_EMPTY,
  TEXT_NAME_CUT,             // {1} the name kept, quoted
  TEXT_NUMBER_CUT,           // {1} the number's text, {2} what is read, quoted
  TEXT_IDENTIFIER_REPEATED,  // {1} the identifier, {2} the earlier topic's line, {3} the repeat
  TEXT_NUMBER_REPEATED,      // {1} the help number, {2} the earlier topic's line
  TEXT_NUMBER_NOT_A_NUMBER,  // {1} the text, quoted; {2} the number the topic gets
  TEXT_NUMBER_CHANGED,       // {1} the number read, {2} the number written
  TEXT_NO_TOPIC_SHORT,
  TEXT_NO_TOPIC_NO_COMMA,
  TEXT_MARKER_INSIDE_LINE,   // {1} the marker's letter, {2} what it means (WarningMarkerMeaning)
  TEXT_MARKER_INSIDE_PIECE,  // the same; {3} the characters read with it
  TEXT_TEXT_CUT,             // {1} the bytes not printed
  TEXT_LINE_SPLIT,
  TEXT_BETWEEN_TOPICS,  // {1} the lines
  TEXT_AFTER_NUL,       // {1} the bytes not read
  TEXT_AFTER_CTRL_Z,
  TEXT_CONTROL_BYTE,  // {1} the byte (WarningByte), {2} its name
  TEXT_TOPIC_OPEN,
  TEXT_FUNCTION_ON,  // {1} the functions named, {2} how many
  TEXT_TITLE_LONG,   // {1} the title's characters as typed, {2} the most that fit
  TEXT_TITLE_UTF8,   // {1} the title's first such character, {2} what the manual shows
  TEXT_LINE_UTF8,
  WARNING_TEXTS
};

// The values a warning's text is made of, besides numbers and texts: a
// text from the help file, shown in double quotes with its control bytes
// (which a terminal would not show) as \xNN; a byte, shown as 0xNN.
struct WarningQuote {
  const char* text;
  size_t length;
};
struct WarningByte {
  unsigned char byte;
};

// What the marker's letter means where it stands, for the marker texts.
const char* WarningMarkerMeaning(char marker, bool inTopic);

// Begins the warnings of one help file; quiet counts them without a word;
// forPage: in the web page's words.
void WarningsStart(const std::string& helpName, bool quiet, bool forPage = false);

// Counts a warning about line (counted from 1; 0 for no line); true when
// it is to be shown. A second warning of the same kind on the same line is
// dropped.
bool WarningCounted(uint64_t line, WarningKind kind);

// The kind a text is of.
WarningKind WarningKindOf(WarningText text);

// Shows a counted warning.
void WarningShow(uint64_t line, const std::string& text);

// A value in words.
std::string WarningWords(const std::string& text);
std::string WarningWords(const char* text);
std::string WarningWords(WarningQuote quote);
std::string WarningWords(WarningByte byte);
std::string WarningWords(int64_t number);
inline std::string WarningWords(int number) {
  return WarningWords(static_cast<int64_t>(number));
}
inline std::string WarningWords(int16_t number) {
  return WarningWords(static_cast<int64_t>(number));
}
inline std::string WarningWords(uint64_t number) {
  return WarningWords(static_cast<int64_t>(number));
}
inline std::string WarningWords(uint32_t number) {
  return WarningWords(static_cast<int64_t>(number));
}

// The text with its values put in: {N} the Nth value, {N|one|more} the
// first form when the Nth value is 1, else the second.
std::string WarningFilled(WarningText text, const std::vector<std::string>& values);

// Shows the text with its values; out of line, since most warnings of a
// large help file are only counted.
template <typename... Values>
[[gnu::noinline, gnu::cold]] void WarningShowText(uint64_t line, WarningText text,
                                                  const Values&... values) {
  WarningShow(line, WarningFilled(text, {WarningWords(values)...}));
}

// Warns about line with text and its values, which are only put into words
// when the warning is shown.
template <typename... Values>
void Warn(uint64_t line, WarningText text, const Values&... values) {
  if (WarningCounted(line, WarningKindOf(text))) WarningShowText(line, text, values...);
}

// Ends the help file's warnings: says how many were not shown.
void WarningsFinish();

// Warnings given (shown or not) since WarningsStart.
uint64_t WarningCount();
