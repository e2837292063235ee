#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DosTextReader;

// What the reading of a help file hands to the run's output: the manual
// (manual_output.h, which the check also uses, with its bytes dropped) or
// the web page (page_output.h). The scanner and the topic index hand over
// what they read and never ask which output it is; an output never calls
// back into the reading.

// Width of the number fields in titles, identifier lines and the index; a
// number of more digits is written in full.
constexpr int NUMBER_FIELD = 4;

// A topic as its "*B" line gives it, its identifier found.
struct TopicRecord {
  uint64_t line;  // the help file's line
  int16_t helpNumber;
  const char* name;  // NUL-terminated, nameLength bytes
  size_t nameLength;
  const char* number;  // the help number's field of width 4, numberLength bytes
  size_t numberLength;
  const char* identifier;  // as the include file has it after "H_", nameLength bytes
  // 1 for the first topic with the identifier, 2 for the next, and so on.
  uint32_t identifierRepeat;
};

class RunOutput {
 public:
  virtual ~RunOutput() = default;

  // Takes the plain lines that come next in the reader's block (no marker,
  // no control byte; DosTextReader::CopyPlainSpan), at most `most` of them,
  // the first being line firstLine of the help file; returns how many it
  // took (0: it takes no plain lines, or the next line is not one). Only at
  // the start of a line of a topic or of the text in front of the first
  // topic.
  virtual size_t PlainLines(DosTextReader& reader, uint64_t firstLine, size_t most) = 0;

  // A line of a topic (inTopic) or of the text in front of the first topic,
  // length bytes, its LF at the end when it has one; holdsControl and
  // holdsCarets when it may hold control bytes and carets. The output may
  // change the line's bytes. Returns how many of its bytes are shown (the
  // rest is cut off), for the check of its control bytes.
  virtual size_t TextLine(char* text, size_t length, bool inTopic, bool holdsControl,
                          bool holdsCarets) = 0;

  // Line line of the help file has ended (after its last piece, whatever
  // became of it).
  virtual void LineEnded(uint64_t line) = 0;

  // True when a control byte that is no printer function is shown as it
  // is; false when it is left out (and worth a warning).
  virtual bool ControlByteShown(unsigned char c) const = 0;

  // True when the output shows a caret as a blank.
  virtual bool ShowsCaretsAsBlanks() const = 0;

  // The text in front of the first topic ends: the first "*B" line comes.
  virtual void TextBeforeTopicsEnd() = 0;

  // A topic begins (null: a "*B" line that names none). Returns the page
  // the topic is on, as the index gives it.
  virtual int64_t TopicBegin(const TopicRecord* record) = 0;

  // "*P" inside a topic.
  virtual void PageMark() = 0;

  // "*E"; ends: a topic (or the text in front of the first one) was open.
  virtual void TopicEnd(bool ends) = 0;

  // The help file has been read to its end, and its warnings said. The
  // index order is made next.
  virtual void FileEnd() = 0;

  // The topics in the index's order: order[s] is the number (from 0) of the
  // topic in place s.
  virtual void Index(const std::vector<uint32_t>& order) = 0;
};

// The output of the run under way, which the run chooses when it starts.
RunOutput& TheRunOutput();
void RunOutputSet(RunOutput* output);
