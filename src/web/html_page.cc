#include "web/html_page.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/c_strings.h"
#include "platform/cp437.h"

namespace {

// The styles a text can have, one bit each; the order is the order in
// which they open, outermost first. Double width is not an element of the
// others: it is written last, around one run of characters.
enum Style : unsigned char {
  STYLE_LETTER_QUALITY,
  STYLE_BOLD,
  STYLE_ITALIC,
  STYLE_UNDERLINE,
  STYLE_STRIKEOUT,
  STYLE_SUPERSCRIPT,
  STYLE_SUBSCRIPT,
  STYLE_HIGHLIGHT,  // between carets
  STYLE_WIDE,
  STYLE_COUNT
};

struct Element {
  const char* open;
  const char* close;
};
constexpr Element ELEMENTS[STYLE_WIDE] = {
    {"<span class=\"lq\">", "</span>"},
    {"<b>", "</b>"},
    {"<i>", "</i>"},
    {"<u>", "</u>"},
    {"<s>", "</s>"},
    {"<sup>", "</sup>"},
    {"<sub>", "</sub>"},
    {"<mark>", "</mark>"},
};

constexpr unsigned Bit(Style style) {
  return 1u << style;
}
constexpr unsigned ELEMENT_BITS = Bit(STYLE_WIDE) - 1;

constexpr int TAB_COLUMNS = 8;

// What each byte of help text is.
enum ByteKind : unsigned char {
  BYTE_PLAIN,     // itself, one column
  BYTE_GLYPH,     // its glyph text (an escape, UTF-8), one column
  BYTE_LINE_END,  // LF
  BYTE_TAB,       // blanks to the next multiple of 8 columns
  BYTE_CARET,     // "^": a highlight's edge, or a glyph
  BYTE_FUNCTION,  // a printer function's code
  BYTE_DROPPED,   // any other control byte
};

struct Glyph {
  char text[7];  // NUL-terminated
  unsigned char length;
};

struct ByteTable {
  ByteKind kind[256];
  Glyph glyph[256];
  unsigned char function[32];  // the style a function code switches
};

ByteTable MakeByteTable() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    Glyph& glyph = table.glyph[c];
    const auto byte = static_cast<uint8_t>(c);
    const char* escape = c == '&'   ? "&amp;"
                         : c == '<' ? "&lt;"
                         : c == '>' ? "&gt;"
                         : c == '"' ? "&quot;"
                                    : nullptr;
    if (escape != nullptr) {
      std::strcpy(glyph.text, escape);
      glyph.length = static_cast<unsigned char>(std::strlen(escape));
    } else if (c >= 0x20) {
      glyph.length = static_cast<unsigned char>(Utf8Append(Cp437ToUnicode(byte), glyph.text));
    }
    if (c < 0x20) {
      table.kind[c] = c == '\n' ? BYTE_LINE_END : c == '\t' ? BYTE_TAB : BYTE_DROPPED;
    } else if (c == '^') {
      table.kind[c] = BYTE_CARET;
    } else {
      table.kind[c] = escape != nullptr || c >= 0x7F ? BYTE_GLYPH : BYTE_PLAIN;
    }
  }
  const struct {
    unsigned char code;
    Style style;
  } functions[] = {
      {0x02, STYLE_BOLD},        {0x15, STYLE_UNDERLINE},      {0x19, STYLE_ITALIC},
      {0x14, STYLE_SUPERSCRIPT}, {0x10, STYLE_SUBSCRIPT},      {0x18, STYLE_STRIKEOUT},
      {0x17, STYLE_WIDE},        {0x0E, STYLE_LETTER_QUALITY},
  };
  for (const auto& f : functions) {
    table.kind[f.code] = BYTE_FUNCTION;
    table.function[f.code] = f.style;
  }
  return table;
}

const ByteTable& Bytes() {
  static const ByteTable table = MakeByteTable();
  return table;
}

const char BLANKS[TAB_COLUMNS + 1] = "        ";

// The rows of the contents and the index come in groups of this many; a
// full group is laid out only when it comes near the screen. The style
// sheet's 412rem is the height of such a group, 250 rows of 1.65rem.
constexpr size_t ROWS_PER_GROUP = 250;
static_assert(ROWS_PER_GROUP == 250, "the style sheet's group height is 250 rows");

// The page's own style sheet. The contents and the index are laid out as
// rows of blocks, not as tables, and the topics and each full group of
// rows (ROWS_PER_GROUP, about 1.65rem each) are laid out only when they
// come near the screen: with 10,000 topics, a keystroke in the search
// field then costs a few rows, not the whole page. The text keeps its
// columns: one monospaced face for text and headings. A line that does not
// fit wraps, and goes on under its hang (--h, in columns; at most half the
// width); a word longer than the line breaks at its end. Superscript and
// subscript are smaller and still one column a character (their spacing
// makes up the rest); double width stretches the characters over two
// columns each (--n: the columns of the piece), with the underline and
// strikeout around it drawn on it. Dark screens get the page's dark
// colours, at the contrasts of the light ones; paper keeps each heading
// with what follows it and leaves out what only works on a screen. Every
// link and the field show where the focus is.
const char STYLE_SHEET[] =
    ":root{color-scheme:light dark;-webkit-text-size-adjust:100%;text-size-adjust:100%}\n"
    "body{margin:0 auto;max-width:54rem;padding:1rem 1.5rem 3rem;"
    "font:16px/1.45 system-ui,sans-serif;color:#1b1b1b;background:#fff}\n"
    "h1{font-size:1.7rem;margin:.6rem 0 .4rem}\n"
    "h2{font-size:1.2rem;margin:2rem 0 .6rem}\n"
    ".about{margin:0 0 1rem}\n"
    "pre,.topic h2{font-family:\"DejaVu Sans Mono\",Menlo,Consolas,\"Liberation Mono\","
    "monospace}\n"
    "pre{font-size:15px;line-height:1.25;margin:0;padding:.3rem 0;white-space:pre-wrap;"
    "overflow-wrap:anywhere}\n"
    ".h{display:block;text-indent:min(calc(var(--h)*1ch),50%) hanging each-line}\n"
    ".head{display:flex;flex-wrap:wrap;align-items:baseline;column-gap:.8rem;"
    "margin:2rem 0 .6rem;border-bottom:1px solid #ccc;padding-bottom:.2rem}\n"
    ".topic h2{white-space:pre-wrap;overflow-wrap:anywhere;font-size:1.05rem;margin:0}\n"
    ".head a{font-size:.85rem}\n"
    ".head .back{margin-left:auto}\n"
    ".lists{display:flex;flex-wrap:wrap;column-gap:4rem}\n"
    ".lists table,.lists thead,.lists tbody{display:block}\n"
    ".lists>nav{width:19rem;max-width:100%}\n"
    ".lists tr{display:flex}\n"
    ".lists tbody.g{content-visibility:auto;contain-intrinsic-size:auto 412rem}\n"
    "th,td{padding:.1rem 1.2rem .1rem 0;text-align:left;vertical-align:top}\n"
    ".lists th:first-child,.lists td:first-child{flex:1 1 auto;min-width:0;"
    "overflow-wrap:anywhere}\n"
    "th.number,td.number{flex:0 0 auto;padding-right:0;text-align:right}\n"
    ".topic{content-visibility:auto;contain-intrinsic-size:auto 20rem}\n"
    ".az{display:flex;flex-wrap:wrap;gap:.2rem .7rem;margin:0 0 .6rem;max-width:22rem}\n"
    ".search{margin:1.5rem 0 0}\n"
    ".search input{font:inherit;padding:.2rem .4rem;margin-left:.5rem;width:min(16rem,60%)}\n"
    ".search output{margin-left:.7rem}\n"
    ".skip{position:absolute;left:.5rem;top:-4rem;padding:.3rem .6rem;background:#fff}\n"
    ".skip:focus{top:.5rem}\n"
    "a{color:#0645ad}\n"
    "a:focus-visible,input:focus-visible{outline:2px solid #0645ad;outline-offset:2px}\n"
    "mark{background:#ffd54f;color:inherit}\n"
    "sup,sub{position:relative;vertical-align:baseline;font-size:75%;"
    "letter-spacing:calc(1ch/3);line-height:0}\n"
    "sup{top:-.5em}\n"
    "sub{top:.3em}\n"
    ".lq{font-family:\"Nimbus Mono PS\",FreeMono,\"Courier New\",Courier,monospace}\n"
    ".dw{display:inline-block;transform:scaleX(2);transform-origin:0 0;"
    "margin-right:calc(var(--n)*1ch);text-indent:0}\n"
    "u .dw{text-decoration:underline}\n"
    "s .dw{text-decoration:line-through}\n"
    "u s .dw{text-decoration:underline line-through}\n"
    "hr.mark{border:0;border-top:1px dashed #999;margin:.3rem 0}\n"
    "hr.end{border:0;border-top:4px double #666;margin:.6rem 0 0}\n"
    "@media (max-width:36rem){body{padding:.75rem .75rem 2rem}pre{font-size:13px}"
    ".topic h2{font-size:1rem}.lists{column-gap:2rem}}\n"
    "@media screen and (prefers-color-scheme:dark){body{color:#f5f5f5;background:#121212}"
    ".skip{background:#121212}"
    "a{color:#87b0f6}a:focus-visible,input:focus-visible{outline-color:#87b0f6}"
    "mark{background:#382f11}.head{border-color:#393939}hr.mark{border-color:#5d5d5d}"
    "hr.end{border-color:#8e8e8e}}\n"
    "@media print{body{max-width:none;padding:0}.skip,.search,.az,.head a{display:none}"
    "h2,.head{break-after:avoid;break-inside:avoid}tr{break-inside:avoid}"
    "mark{print-color-adjust:exact;-webkit-print-color-adjust:exact}}\n";

// The search field: made by the script, so that a page read without
// scripts has none. The rows' texts are taken when the field is first
// used, not while the page loads; a keystroke then changes only the rows
// whose state changes. (Written without an ampersand, which the page's
// text always escapes.)
const char SCRIPT[] =
    "(function () {\n"
    "  var lists = document.querySelector(\".lists\");\n"
    "  if (!lists) return;\n"
    "  var box = document.createElement(\"div\");\n"
    "  box.className = \"search\";\n"
    "  box.setAttribute(\"role\", \"search\");\n"
    "  var label = document.createElement(\"label\");\n"
    "  label.htmlFor = \"find\";\n"
    "  label.textContent = \"Find a topic\";\n"
    "  var field = document.createElement(\"input\");\n"
    "  field.id = \"find\";\n"
    "  field.type = \"search\";\n"
    "  field.autocomplete = \"off\";\n"
    "  field.spellcheck = false;\n"
    "  var count = document.createElement(\"output\");\n"
    "  count.htmlFor = \"find\";\n"
    "  count.setAttribute(\"aria-live\", \"polite\");\n"
    "  box.append(label, field, count);\n"
    "  lists.parentNode.insertBefore(box, lists);\n"
    "  var rows = null, keys = [], shown = [], topics = 0;\n"
    "  function prepare() {\n"
    "    if (rows) return;\n"
    "    rows = lists.querySelectorAll(\"tbody tr\");\n"
    "    topics = document.querySelectorAll(\"#contents tbody tr\").length;\n"
    "    for (var i = 0; i < rows.length; i++) {\n"
    "      var cells = rows[i].cells;\n"
    "      keys.push(cells[0].textContent.toLowerCase() + \"\\n\" + cells[1].textContent);\n"
    "      shown.push(true);\n"
    "    }\n"
    "  }\n"
    "  field.addEventListener(\"focus\", prepare);\n"
    "  field.addEventListener(\"input\", function () {\n"
    "    prepare();\n"
    "    var typed = field.value.toLowerCase(), listed = 0;\n"
    "    for (var i = 0; i < rows.length; i++) {\n"
    "      var show = keys[i].indexOf(typed) >= 0;\n"
    "      if (show !== shown[i]) rows[i].hidden = !(shown[i] = show);\n"
    "      if (show) listed += i < topics ? 1 : 0;\n"
    "    }\n"
    "    count.value = typed ? listed + \" of \" + topics + \" topics\" : \"\";\n"
    "  });\n"
    "  field.addEventListener(\"keydown\", function (event) {\n"
    "    if (event.key !== \"Enter\") return;\n"
    "    event.preventDefault();\n"
    "    prepare();\n"
    "    for (var i = 0; i < rows.length; i++) {\n"
    "      if (!shown[i]) continue;\n"
    "      var id = rows[i].cells[0].firstChild.getAttribute(\"href\").slice(1);\n"
    "      location.hash = id;\n"
    "      var self = document.getElementById(id).querySelector(\".self\");\n"
    "      if (self) self.focus();\n"
    "      return;\n"
    "    }\n"
    "  });\n"
    "})();\n";

// Appends the key of length bytes of text to key; returns its length.
size_t PhraseKeyAppend(const char* text, size_t length, bool carets, std::string* key) {
  const size_t start = key->size();
  bool blank = false;
  for (size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || (c == '^' && carets)) {
      blank = key->size() != start;
      continue;
    }
    if (c < 0x20) continue;
    if (blank) key->push_back(' ');
    blank = false;
    key->push_back(AsciiLower(static_cast<char>(c)));
  }
  return key->size() - start;
}

}  // namespace

void HtmlText::Append(const char* text, size_t length, bool carets) {
  const ByteTable& table = Bytes();
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const auto* end = p + length;
  while (p < end) {
    const unsigned char* run = p;
    while (p < end && table.kind[*p] == BYTE_PLAIN) ++p;
    if (p != run) {
      const auto n = static_cast<size_t>(p - run);
      Visible(reinterpret_cast<const char*>(run), n, static_cast<int>(n));
      if (p == end) break;
    }
    const unsigned char c = *p++;
    const char* at = reinterpret_cast<const char*>(p);
    switch (table.kind[c]) {
      case BYTE_PLAIN:
        break;
      case BYTE_GLYPH:
        Visible(table.glyph[c].text, table.glyph[c].length, 1);
        break;
      case BYTE_LINE_END:
        WideFlush();
        PhrasesDrop();
        out_->push_back('\n');
        column_ = 0;
        break;
      case BYTE_TAB: {
        const int n = TAB_COLUMNS - column_ % TAB_COLUMNS;
        Visible(BLANKS, static_cast<size_t>(n), n);
        break;
      }
      case BYTE_CARET:
        if (!carets) {
          Visible("^", 1, 1);
        } else if ((on_ & Bit(STYLE_HIGHLIGHT)) != 0) {
          Toggle(STYLE_HIGHLIGHT);
          PhraseEdge(0, false, at - 1);
          Visible(" ", 1, 1);
        } else {
          Visible(" ", 1, 1);
          Toggle(STYLE_HIGHLIGHT);
          PhraseEdge(0, true, at);
        }
        break;
      case BYTE_FUNCTION:
        Toggle(table.function[c]);
        if (table.function[c] == STYLE_UNDERLINE) {
          const bool on = (on_ & Bit(STYLE_UNDERLINE)) != 0;
          PhraseEdge(1, on, on ? at : at - 1);
        }
        break;
      case BYTE_DROPPED:
        break;
    }
  }
  // A phrase lies within one line, given in one piece.
  PhrasesDrop();
}

int HtmlText::HangColumn(const char* text, size_t length, bool carets) const {
  const ByteTable& table = Bytes();
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const auto* end = p + length;
  int width = (on_ & Bit(STYLE_WIDE)) != 0 ? 2 : 1;
  int column = column_;  // as Append counts them, for the TABs
  int shown = 0;         // as they show
  int first = -1;
  int blanks = 0;  // the help text's blank columns since the last text
  while (p < end) {
    const unsigned char c = *p;
    ByteKind kind = table.kind[c];
    if (kind == BYTE_CARET && !carets) kind = BYTE_GLYPH;
    if ((kind == BYTE_PLAIN || kind == BYTE_GLYPH) && c != ' ') {
      if (first < 0) {
        first = shown;
      } else if (blanks >= 2) {
        return shown;
      }
      blanks = 0;
      // The rest of the run of text.
      const unsigned char* run = p++;
      while (p < end && table.kind[*p] == BYTE_PLAIN && *p != ' ') ++p;
      column += static_cast<int>(p - run);
      shown += static_cast<int>(p - run) * width;
      continue;
    }
    ++p;
    int columns = 1;
    switch (kind) {
      case BYTE_LINE_END:
        return first;
      case BYTE_TAB:
        columns = TAB_COLUMNS - column % TAB_COLUMNS;
        blanks += columns;
        break;
      case BYTE_PLAIN:  // a blank
        ++blanks;
        break;
      case BYTE_FUNCTION:
        if (table.function[c] == STYLE_WIDE) width = 3 - width;
        columns = 0;
        break;
      case BYTE_DROPPED:
        columns = 0;
        break;
      case BYTE_GLYPH:
      case BYTE_CARET:  // a blank, but not the text's own
        break;
    }
    column += columns;
    shown += columns * width;
  }
  return first;
}

void HtmlText::Toggle(unsigned style) {
  WideFlush();
  on_ ^= 1u << style;
  synced_ = false;
  // What is switched off ends at once, before a line end that may follow.
  if ((on_ & (1u << style)) == 0) CloseUnwanted();
}

unsigned HtmlText::CloseUnwanted() {
  const unsigned wanted = on_ & ELEMENT_BITS;
  // Keep the outermost elements that stay on; close the rest.
  int keep = 0;
  unsigned kept = 0;
  while (keep < openCount_ && (wanted & (1u << open_[keep])) != 0) {
    kept |= 1u << open_[keep];
    ++keep;
  }
  while (openCount_ > keep) out_->append(ELEMENTS[open_[--openCount_]].close);
  return kept;
}

void HtmlText::Sync() {
  synced_ = true;
  const unsigned wanted = on_ & ELEMENT_BITS;
  // Then open what is missing, in the fixed order.
  const unsigned kept = CloseUnwanted();
  for (unsigned char style = 0; style < STYLE_WIDE; ++style) {
    if ((wanted & ~kept & (1u << style)) == 0) continue;
    out_->append(ELEMENTS[style].open);
    open_[openCount_++] = style;
  }
}

void HtmlText::WideFlush() {
  if (wide_.empty()) return;
  // The pieces end after a run of blanks; an escape or a character of
  // more than one byte is one column.
  std::string piece;
  int columns = 0;
  bool blank = false;
  for (size_t i = 0; i < wide_.size(); ++i) {
    const char c = wide_[i];
    if (blank && c != ' ') {
      WidePiece(piece, columns);
      piece.clear();
      columns = 0;
    }
    blank = c == ' ';
    if (c == '&') {
      const size_t stop = wide_.find(';', i);
      piece.append(wide_, i, stop + 1 - i);
      i = stop;
    } else {
      piece.push_back(c);
    }
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  WidePiece(piece, columns);
  wide_.clear();
}

void HtmlText::WidePiece(const std::string& text, int columns) {
  out_->append("<span class=\"dw\" style=\"--n:");
  out_->append(std::to_string(columns));
  out_->append("\">");
  out_->append(text);
  out_->append("</span>");
}

void HtmlText::Visible(const char* text, size_t length, int columns) {
  if (!synced_) Sync();
  column_ += columns;
  if ((on_ & Bit(STYLE_WIDE)) != 0) {
    wide_.append(text, length);
  } else {
    out_->append(text, length);
  }
}

void HtmlText::PhraseEdge(int kind, bool on, const char* at) {
  if (phrases_ == nullptr) return;
  int64_t& phrase = phraseOf_[kind];
  if (on) {
    CloseElements();
    phrase = static_cast<int64_t>(phrases_->phrases.size());
    phrases_->phrases.push_back({out_->size(), 0, 0, 0, topic_});
    phraseText_[kind] = at;
    return;
  }
  if (phrase < 0) return;  // switched on in a line before
  const size_t keyOffset = phrases_->keys.size();
  const size_t keyLength = PhraseKeyAppend(
      phraseText_[kind], static_cast<size_t>(at - phraseText_[kind]), true, &phrases_->keys);
  if (keyLength == 0) {
    PhraseDrop(kind);
    return;
  }
  CloseElements();
  HtmlPhrase& record = phrases_->phrases[static_cast<size_t>(phrase)];
  record.close = out_->size();
  record.keyOffset = keyOffset;
  record.keyLength = static_cast<uint32_t>(keyLength);
  phrase = -1;
}

void HtmlText::PhraseDrop(int kind) {
  int64_t& phrase = phraseOf_[kind];
  if (phrase < 0) return;
  // The last one goes; one that others followed stays, never ended.
  if (static_cast<size_t>(phrase) + 1 == phrases_->phrases.size()) phrases_->phrases.pop_back();
  phrase = -1;
}

void HtmlText::PhrasesDrop() {
  // The later one first, so that both can go.
  const int later = phraseOf_[1] > phraseOf_[0] ? 1 : 0;
  PhraseDrop(later);
  PhraseDrop(1 - later);
}

void HtmlText::CloseElements() {
  WideFlush();
  while (openCount_ > 0) out_->append(ELEMENTS[open_[--openCount_]].close);
  synced_ = on_ == 0;
}

void HtmlText::Close() {
  CloseElements();
  PhrasesDrop();
  column_ = 0;
}

void HtmlText::Reset() {
  Close();
  on_ = 0;
  synced_ = true;
}

std::string HtmlPhraseKey(const char* text, size_t length, bool carets) {
  std::string key;
  PhraseKeyAppend(text, length, carets, &key);
  return key;
}

std::string HtmlPlainText(const std::string& text) {
  const ByteTable& table = Bytes();
  std::string plain;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      plain.push_back(' ');
    } else if (byte >= 0x20) {
      plain.append(table.glyph[byte].text, table.glyph[byte].length);
    }
  }
  return plain;
}

HtmlPage::HtmlPage(const std::string& title, const std::string& language)
    : title_(title), language_(language), text_(&introduction_) {}

void HtmlPage::PreambleLine(const char* text, size_t length) {
  Line(BLOCK_INTRODUCTION, text, length);
}

void HtmlPage::TopicLine(const char* text, size_t length) {
  Line(BLOCK_TOPIC, text, length);
}

void HtmlPage::TextTo(Block block) {
  if (block == BLOCK_INTRODUCTION) {
    text_.SetOutput(&introduction_, &introductionPhrases_, -1);
  } else {
    text_.SetOutput(&sections_, &sectionPhrases_, topic_);
  }
}

void HtmlPage::Line(Block block, const char* text, size_t length) {
  if (block_ != block) {
    BlockClose();
    block_ = block;
    TextTo(block);
    BlockText().append(block == BLOCK_INTRODUCTION ? "<section id=\"introduction\">\n"
                                                   : "<section class=\"topic\">\n");
  }
  std::string& html = BlockText();
  if (!inText_) {
    inText_ = true;
    // A parser drops an LF right after <pre>: this one, not the text's.
    html.append("<pre>\n");
  }
  // Lines that go on under the same column when they wrap share one
  // block; a line that shows no text never wraps and stays in it.
  const int hang = text_.HangColumn(text, length, true);
  if (hang >= 0 && hang != hang_) {
    text_.CloseElements();
    if (hang_ > 0) html.append("</span>");
    if (hang > 0) {
      html.append("<span class=\"h\" style=\"--h:");
      html.append(std::to_string(hang));
      html.append("\">");
    }
    hang_ = hang;
  }
  text_.Append(text, length, true);
  // A last line without its LF still ends its row.
  if (length == 0 || text[length - 1] != '\n') text_.Append("\n", 1, true);
}

void HtmlPage::TextClose() {
  if (!inText_) return;
  inText_ = false;
  text_.Close();
  std::string& html = BlockText();
  if (hang_ > 0) html.append("</span>");
  hang_ = 0;
  html.append("</pre>\n");
}

void HtmlPage::BlockClose() {
  TextClose();
  text_.Reset();
  if (block_ != BLOCK_NONE) BlockText().append("</section>\n");
  block_ = BLOCK_NONE;
  topic_ = -1;
}

namespace {

// True when a name shows a character: a name of blanks and control codes
// shows as its placeholder.
bool NameShows(const std::string& name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) > 0x20) return true;
  }
  return false;
}

// What stands for a name that shows nothing.
std::string NamePlaceholder(int16_t helpNumber) {
  return "(topic " + std::to_string(helpNumber) + ")";
}

}  // namespace

void HtmlPage::TopicBegin(const char* name, int16_t helpNumber, const std::string& id) {
  BlockClose();
  topics_.push_back({name, helpNumber, id});
  block_ = BLOCK_TOPIC;
  topic_ = static_cast<int32_t>(topics_.size() - 1);
  text_.SetOutput(&sections_);
  sections_.append("<section class=\"topic\" id=\"");
  sections_.append(id);
  sections_.append("\">\n<div class=\"head\"><h2>");
  // The title line: the name (its carets kept) and the help number in
  // parentheses. What the name switches on stays on.
  const std::string& shown = topics_.back().name;
  std::string heading;
  if (NameShows(shown)) {
    heading = shown + " (" + std::to_string(helpNumber) + ")";
  } else {
    for (const char c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') heading.push_back(c);
    }
    heading += NamePlaceholder(helpNumber);
  }
  text_.Append(heading.data(), heading.size(), false);
  text_.Close();
  sections_.append("</h2><a class=\"self\" href=\"#");
  sections_.append(id);
  sections_.append(
      "\" aria-label=\"Link to this topic\">#</a><a class=\"back\" href=\"#contents\">"
      "Contents</a></div>\n");
  TextTo(BLOCK_TOPIC);
}

void HtmlPage::TopicUnnamed() {
  text_.Reset();
}

void HtmlPage::PageMark() {
  if (block_ != BLOCK_TOPIC) return;
  TextClose();
  sections_.append("<hr class=\"mark\">\n");
}

void HtmlPage::TopicEnd() {
  if (block_ == BLOCK_TOPIC) {
    TextClose();
    sections_.append("<hr class=\"end\">\n");
  }
  BlockClose();
}

void HtmlPage::Finish() {
  BlockClose();
}

namespace {

// A name as the text of a link: its functions, its carets kept, nothing
// left open; a name that shows nothing as its placeholder.
std::string NameLink(const std::string& name, int16_t helpNumber, const std::string& id) {
  std::string html = "<a href=\"#" + id + "\">";
  if (!NameShows(name)) return html + NamePlaceholder(helpNumber) + "</a>";
  HtmlText writer(&html);
  writer.Append(name.data(), name.size(), false);
  writer.Reset();
  return html + "</a>";
}

// The entry of the initials' bar that a name comes under: its first byte
// when that is an ASCII letter, else "#" (a name that begins with no
// letter).
char NameInitial(const std::string& name) {
  const char c = name.empty() ? '\0' : name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '#';
}

std::string InitialId(char initial) {
  return initial == '#' ? std::string("index-other") : std::string("index-") + initial;
}

}  // namespace

std::string HtmlPage::Opening() const {
  std::string html = "<!DOCTYPE html>\n<html lang=\"";
  html += HtmlPlainText(language_);
  html +=
      "\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>";
  html += HtmlPlainText(title_);
  html += "</title>\n<style>\n";
  html += STYLE_SHEET;
  html += "</style>\n</head>\n<body>\n";
  if (!topics_.empty()) html += "<a class=\"skip\" href=\"#topics\">Skip to the topics</a>\n";
  html += "<header>\n<h1>";
  {
    std::string title;
    HtmlText writer(&title);
    writer.Append(title_.data(), title_.size(), false);
    writer.Reset();
    html += title;
  }
  html += "</h1>\n";
  if (!topics_.empty()) {
    html +=
        "<p class=\"about\">A highlighted or underlined word in the text that names a topic is a "
        "link to that topic.</p>\n";
  }
  html += "</header>\n<main>\n";
  return html;
}

std::string HtmlPage::Lists(const std::vector<uint32_t>& indexOrder) const {
  std::string html;
  if (topics_.empty()) return html;
  // The first row of each initial in the index, and the bar's entries.
  std::vector<char> initialOfRow(topics_.size(), '\0');
  std::string bar;
  for (size_t i = 0; i < topics_.size(); ++i) {
    const char initial = NameInitial(topics_[indexOrder[i]].name);
    if (bar.find(initial) != std::string::npos) continue;
    bar.push_back(initial);
    initialOfRow[i] = initial;
  }
  const auto table = [&](const char* id, const char* heading, auto topicAt, bool initials) {
    html += "<nav id=\"";
    html += id;
    html += "\" aria-label=\"";
    html += heading;
    html += "\">\n<h2>";
    html += heading;
    html += "</h2>\n";
    if (initials) {
      html += "<p class=\"az\">";
      for (const char initial : bar) {
        if (initial != bar[0]) html += ' ';
        html += "<a href=\"#" + InitialId(initial) + "\">";
        html += initial;
        html += "</a>";
      }
      html += "</p>\n";
    }
    html +=
        "<table>\n<thead><tr><th>Topic</th><th class=\"number\">Help number</th></tr>"
        "</thead>\n";
    for (size_t i = 0; i < topics_.size(); ++i) {
      if (i % ROWS_PER_GROUP == 0) {
        if (i != 0) html += "</tbody>\n";
        html += topics_.size() - i >= ROWS_PER_GROUP ? "<tbody class=\"g\">\n" : "<tbody>\n";
      }
      const Topic& topic = topics_[topicAt(i)];
      html += "<tr";
      if (initials && initialOfRow[i] != '\0') html += " id=\"" + InitialId(initialOfRow[i]) + "\"";
      html += "><td>";
      html += NameLink(topic.name, topic.helpNumber, topic.id);
      html += "</td><td class=\"number\">";
      html += std::to_string(topic.helpNumber);
      html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</nav>\n";
  };
  html += "<div class=\"lists\">\n";
  table(
      "contents", "Contents", [](size_t i) { return i; }, false);
  table(
      "index", "Index", [&](size_t i) { return indexOrder[i]; }, true);
  html += "</div>\n";
  return html;
}

namespace {

// Writes html with a link around each of its phrases that names a topic
// (target gives the topic's id, or null). Links do not nest: a phrase that
// begins inside a link stays as it is.
template <typename Target>
bool WriteLinked(std::FILE* out, const std::string& html, const HtmlPhrases& phrases,
                 Target target) {
  size_t at = 0;
  bool written = true;
  const auto put = [&](size_t to, const std::string& tag) {
    written = written && std::fwrite(html.data() + at, 1, to - at, out) == to - at &&
              std::fwrite(tag.data(), 1, tag.size(), out) == tag.size();
    at = to;
  };
  size_t linkEnd = 0;  // where the link in progress ends, 0 for none
  for (const HtmlPhrase& phrase : phrases.phrases) {
    if (linkEnd != 0 && phrase.open >= linkEnd) {
      put(linkEnd, "</a>");
      linkEnd = 0;
    }
    if (linkEnd != 0) continue;
    const std::string* id = target(phrases, phrase);
    if (id == nullptr) continue;
    put(phrase.open, "<a class=\"ref\" href=\"#" + *id + "\">");
    linkEnd = phrase.close;
  }
  if (linkEnd != 0) put(linkEnd, "</a>");
  return written && std::fwrite(html.data() + at, 1, html.size() - at, out) == html.size() - at;
}

}  // namespace

bool HtmlPage::Write(std::FILE* out, const std::vector<uint32_t>& indexOrder) const {
  // The first topic of each name.
  std::unordered_map<std::string_view, uint32_t> named;
  std::vector<std::string> keys(topics_.size());
  for (size_t i = 0; i < topics_.size(); ++i) {
    keys[i] = HtmlPhraseKey(topics_[i].name.data(), topics_[i].name.size(), false);
    if (!keys[i].empty()) named.emplace(keys[i], static_cast<uint32_t>(i));
  }
  const auto target = [&](const HtmlPhrases& phrases, const HtmlPhrase& p) -> const std::string* {
    if (p.close == 0) return nullptr;
    const auto found = named.find(std::string_view(phrases.keys.data() + p.keyOffset, p.keyLength));
    if (found == named.end() || static_cast<int32_t>(found->second) == p.topic) return nullptr;
    return &topics_[found->second].id;
  };
  errno = 0;
  const std::string opening = Opening();
  const std::string lists = Lists(indexOrder);
  bool written = std::fwrite(opening.data(), 1, opening.size(), out) == opening.size();
  written = written && WriteLinked(out, introduction_, introductionPhrases_, target);
  written = written && std::fwrite(lists.data(), 1, lists.size(), out) == lists.size();
  if (!sections_.empty()) {
    written = written && std::fputs("<div id=\"topics\">\n", out) >= 0;
    written = written && WriteLinked(out, sections_, sectionPhrases_, target);
    written = written && std::fputs("</div>\n", out) >= 0;
  }
  written = written && std::fputs("</main>\n", out) >= 0;
  if (!topics_.empty()) {
    written = written && std::fputs("<script>\n", out) >= 0 && std::fputs(SCRIPT, out) >= 0 &&
              std::fputs("</script>\n", out) >= 0;
  }
  written = written && std::fputs("</body>\n</html>\n", out) >= 0;
  return written && std::fflush(out) == 0;
}
