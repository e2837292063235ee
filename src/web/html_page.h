#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The help as one web page: a self-contained HTML5 file in UTF-8 (its CSS
// inside, no script, nothing fetched), made from the events of one reading
// of the help file: the text in front of the first topic, each topic with
// its lines, its page marks and its end. The page holds, in this order, the
// title, that text as the introduction, the contents (the topics in the
// order they came), the index (in an order the caller gives) and the
// topics, each a section whose id the caller gives.
//
// All text is bytes of code page 437, shown as the matching Unicode
// characters, with "&", "<", ">" and '"' escaped.

// Help text as HTML, with what runs on from one line to the next. A line
// keeps its columns (a TAB goes to the next multiple of 8). The control
// codes of the printer functions (bold 0x02, underline 0x15, italic 0x19,
// superscript 0x14, subscript 0x10, strikeout 0x18, double width 0x17,
// letter quality 0x0E) switch them on and off as on the printer; every other
// control byte is left out. Elements are always closed in the order they
// were opened, so the HTML stays well-formed however the functions
// overlap; an element opens only in front of a character, so nothing that
// is switched on and off again without text leaves an empty element.
class HtmlText {
 public:
  explicit HtmlText(std::string* out) : out_(out) {}

  // Where the HTML goes from now on. Call Close first.
  void SetOutput(std::string* out) { out_ = out; }

  // Appends length bytes of text. With carets, the words between two carets
  // are highlighted and each caret shows as a blank (the blanks outside the
  // highlight); without, a caret is a caret. An LF ends the line: it is
  // written, and the columns count from 0 again.
  void Append(const char* text, size_t length, bool carets);

  // Closes every open element: the end of a block (a heading, a
  // preformatted text). What is switched on opens again in front of the
  // next character.
  void Close();

  // Closes every element and switches everything off.
  void Reset();

 private:
  void Toggle(unsigned style);
  // Makes the open elements what is switched on (double width aside).
  void Sync();
  // Closes the open elements from the innermost one that is switched off
  // outwards; returns the styles of those that stay open.
  unsigned CloseUnwanted();
  // Writes the double-width text collected so far as one element.
  void WideFlush();
  void Visible(const char* text, size_t length, int columns);

  std::string* out_;
  unsigned on_ = 0;        // the styles switched on (bits)
  bool synced_ = true;     // the open elements are those of on_
  unsigned char open_[8];  // the open elements, outermost first
  int openCount_ = 0;
  int column_ = 0;
  std::string wide_;  // double-width text not yet written
  int wideColumns_ = 0;
};

class HtmlPage {
 public:
  // title: the page's title (code page 437; control codes allowed).
  explicit HtmlPage(const std::string& title);
  // The text's writer points into the page.
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // A line of the text in front of the first topic: length bytes, its LF
  // (when it has one) at the end.
  void PreambleLine(const char* text, size_t length);

  // A topic begins (and the topic before it, or the introduction, ends):
  // its name (NUL-terminated), its help number and the id of its section,
  // unique on the page and made only of letters, digits, "_" and "-". The
  // heading is the name and the help number as the manual's title line
  // gives them; functions switched in the name go on into the topic's
  // text, as on paper.
  void TopicBegin(const char* name, int16_t helpNumber, const std::string& id);

  // A "*B" line that names no topic: the functions and the highlight end,
  // and the text goes on where it is.
  void TopicUnnamed();

  // A line of a topic's text, as PreambleLine. When no topic is open
  // (after a "*B" line that named none), it opens a section without a
  // heading.
  void TopicLine(const char* text, size_t length);

  // "*P" inside a topic: a thin rule across the text.
  void PageMark();

  // "*E": the topic ends with a closing rule, or the introduction ends.
  // Whatever is switched on ends here.
  void TopicEnd();

  // The end of the help file: the topic still open ends, without a
  // closing rule.
  void Finish();

  // The topics named so far.
  size_t TopicCount() const { return topics_.size(); }

  // Writes the page (after Finish). indexOrder holds, for each row of the index, the
  // topic's place in the order TopicBegin named them (each place once).
  // False when a write failed (errno tells why); the stream stays open.
  bool Write(std::FILE* out, const std::vector<uint32_t>& indexOrder) const;

 private:
  struct Topic {
    std::string name;  // as in the help file
    int16_t helpNumber;
    std::string id;
  };

  // Where the text goes now.
  enum Block { BLOCK_NONE, BLOCK_INTRODUCTION, BLOCK_TOPIC };

  void Line(Block block, const char* text, size_t length);
  // Ends the preformatted text in progress, if any.
  void TextClose();
  // Ends the introduction or the section in progress; the text state
  // starts over.
  void BlockClose();
  // Everything in front of the topics: the head, the title, the
  // introduction, the contents and the index.
  std::string Opening(const std::vector<uint32_t>& indexOrder) const;

  std::string title_;
  std::vector<Topic> topics_;
  std::string introduction_;  // the HTML of the introduction
  std::string sections_;      // the HTML of the topics
  Block block_ = BLOCK_NONE;
  bool inText_ = false;  // a <pre> is open
  HtmlText text_;
};

// text as the characters of an attribute or a text node: code page 437 in
// UTF-8, "&", "<", ">" and '"' escaped, control bytes left out.
std::string HtmlPlainText(const std::string& text);
