#pragma once

#include <cstdint>
#include <string>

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

// Begins the warnings of one help file; quiet counts them without a word.
void WarningsStart(const std::string& helpName, bool quiet);

// Counts a warning about line (counted from 1; 0 for no line); true when
// it is to be shown. A second warning of the same kind on the same line is
// dropped.
bool WarningCounted(uint64_t line, WarningKind kind);

// Shows a counted warning.
void WarningShow(uint64_t line, const std::string& text);

// Warns about line; the text, made by words(), is only made when it is
// shown, so that a help file with many alike costs little.
template <typename Words>
[[gnu::noinline, gnu::cold]] void WarningShowWords(uint64_t line, const Words& words) {
  WarningShow(line, words());
}
template <typename Words>
void Warn(uint64_t line, WarningKind kind, const Words& words) {
  // The words are put together out of line: most warnings are only counted.
  if (WarningCounted(line, kind)) WarningShowWords(line, words);
}

// Ends the help file's warnings: says how many were not shown.
void WarningsFinish();

// Warnings given (shown or not) since WarningsStart.
uint64_t WarningCount();

// Text from the help file as a warning quotes it: a control byte, which a
// terminal would not show, as \xNN.
std::string WarningQuoted(const std::string& text);

// A byte as a warning names it: 0xNN.
std::string WarningHex(unsigned char byte);
