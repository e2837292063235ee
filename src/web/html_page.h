#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The help as one web page: a self-contained HTML5 file in UTF-8 (its CSS
// and one small script inside, nothing fetched), made from the events of
// one reading of the help file: the text in front of the first topic, each
// topic with its lines, its page marks and its end. The page holds, in this
// order, a link that skips to the topics, the title and a sentence on what
// a link in the text means, that text as the introduction, the contents
// (the topics in the order they came), the index (in an order the caller
// gives, under a bar of its initials, A to Z then a to z and "#" for the
// names that begin with no letter) and the topics, each a section whose id
// the caller gives, with links to itself and back to the contents.
//
// The text keeps its columns and wraps on a narrow screen: a line that does
// not fit goes on under its second column (the first text after a run of
// two or more blanks), else under its first text. A highlighted or
// underlined phrase within one line whose text is a topic's name is a link
// to that topic. A style sheet for dark screens and one for paper are
// inside.
//
// The script, run where scripts are, puts a search field above the
// contents and the index: as the reader types, both keep only the rows
// whose name or help number holds the text typed (letters compared
// without case), and Enter goes to the first topic still listed. Without
// scripts the page is complete without it.
//
// All text is bytes of code page 437, shown as the matching Unicode
// characters, with "&", "<", ">" and '"' escaped.

// A highlighted or underlined phrase of help text that lies within one
// line: a link in the making, decided once every topic's name is known.
// Every element of the text is closed where it begins and where it ends,
// so that a link can open and close there.
struct HtmlPhrase {
  size_t open;       // where it begins in its HTML text
  size_t close;      // where it ends; 0 while it has not ended
  size_t keyOffset;  // its key in the keys of its phrases: see HtmlPhraseKey
  uint32_t keyLength;
  int32_t topic;  // the topic whose text holds it; -1 for none
};

// The phrases of one HTML text, in the order they begin, and their keys.
struct HtmlPhrases {
  std::vector<HtmlPhrase> phrases;
  std::string keys;
};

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

  // Where the HTML goes from now on, and where the phrases of its lines
  // are noted (null: nowhere, for names and titles); topic: the topic
  // whose text it is, -1 for none. Call Close first.
  void SetOutput(std::string* out, HtmlPhrases* phrases = nullptr, int32_t topic = -1) {
    out_ = out;
    phrases_ = phrases;
    topic_ = topic;
  }

  // Appends length bytes of text. With carets, the words between two carets
  // are highlighted and each caret shows as a blank (the blanks outside the
  // highlight); without, a caret is a caret. An LF ends the line: it is
  // written, and the columns count from 0 again.
  void Append(const char* text, size_t length, bool carets);

  // The column under which a line of length bytes goes on when it wraps
  // (what Append would show, a double-width character taking two): where
  // its second column begins, the first text after two or more blank
  // columns of the help text (a caret's blank neither makes such a run nor
  // ends it); else its first text. -1 when it shows no text at all.
  int HangColumn(const char* text, size_t length, bool carets) const;

  // Closes every open element, as at the edge of a block inside the text;
  // the columns go on.
  void CloseElements();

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
  // Writes the double-width text collected so far, a word (with the blanks
  // after it) to an element, so that a line can wrap between them.
  void WideFlush();
  void WidePiece(const std::string& text, int columns);
  void Visible(const char* text, size_t length, int columns);
  // A highlight or an underline (kind 0 or 1) has been switched on or
  // off; at: where the phrase's text begins or ends in the help text.
  void PhraseEdge(int kind, bool on, const char* at);
  // The phrase in progress of a kind, or every one, ends without a link:
  // at a line end, or the end of the text appended.
  void PhraseDrop(int kind);
  void PhrasesDrop();

  std::string* out_;
  unsigned on_ = 0;        // the styles switched on (bits)
  bool synced_ = true;     // the open elements are those of on_
  unsigned char open_[8];  // the open elements, outermost first
  int openCount_ = 0;
  int column_ = 0;
  std::string wide_;  // double-width text not yet written
  HtmlPhrases* phrases_ = nullptr;
  int32_t topic_ = -1;
  // The phrase in progress of each kind (highlight, underline), or -1, and
  // where its text begins.
  int64_t phraseOf_[2] = {-1, -1};
  const char* phraseText_[2] = {nullptr, nullptr};
};

// A phrase's or a name's text as it is compared: the control codes left
// out, ASCII letters in lower case, each run of blanks (a TAB, and with
// carets a caret, is a blank) one blank, none at either end.
std::string HtmlPhraseKey(const char* text, size_t length, bool carets);

class HtmlPage {
 public:
  // title: the page's title (code page 437; control codes allowed).
  // language: the language tag of the page's text.
  explicit HtmlPage(const std::string& title, const std::string& language = "en");
  // The text's writer points into the page.
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // A line of the text in front of the first topic: length bytes, its LF
  // (when it has one) at the end.
  void PreambleLine(const char* text, size_t length);

  // A topic begins (and the topic before it, or the introduction, ends):
  // its name (NUL-terminated), its help number and the id of its section,
  // unique on the page and made only of letters, digits, "_" and "-". The
  // heading is the name and the help number in parentheses, "Main Menu
  // (1)"; a name that shows nothing is shown as "(topic 7)". Functions
  // switched in the name go on into the topic's text, as on paper.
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
  std::string& BlockText() { return block_ == BLOCK_INTRODUCTION ? introduction_ : sections_; }
  // Ends the preformatted text in progress, if any.
  void TextClose();
  // Ends the introduction or the section in progress; the text state
  // starts over.
  void BlockClose();
  // The writer's output: the block's text, its phrases, and its topic.
  void TextTo(Block block);
  // Everything in front of the introduction, and from there to the topics:
  // the contents and the index.
  std::string Opening() const;
  std::string Lists(const std::vector<uint32_t>& indexOrder) const;

  std::string title_;
  std::string language_;
  std::vector<Topic> topics_;
  std::string introduction_;  // the HTML of the introduction
  std::string sections_;      // the HTML of the topics
  HtmlPhrases introductionPhrases_;
  HtmlPhrases sectionPhrases_;
  Block block_ = BLOCK_NONE;
  bool inText_ = false;  // a <pre> is open
  int hang_ = 0;         // the hang of the lines' block in progress, 0 for none
  int32_t topic_ = -1;   // the topic whose text comes now, -1 for none
  HtmlText text_;
};

// text as the characters of an attribute or a text node: code page 437 in
// UTF-8, "&", "<", ">" and '"' escaped, control bytes left out.
std::string HtmlPlainText(const std::string& text);
