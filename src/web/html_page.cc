#include "web/html_page.h"

#include <cerrno>
#include <cstring>
#include <string>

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

// The page's own style sheet. The text keeps its columns: one monospaced
// face for text and headings; superscript and subscript move the
// characters without making them smaller; double width stretches them
// over two columns each (--n: the columns of the run).
const char STYLE_SHEET[] =
    "body{margin:0 auto;max-width:54rem;padding:1rem 1.5rem 3rem;"
    "font:16px/1.45 system-ui,sans-serif;color:#1b1b1b;background:#fff}\n"
    "h1{font-size:1.7rem;margin:.6rem 0 1rem}\n"
    "h2{font-size:1.2rem;margin:2rem 0 .6rem}\n"
    "pre,.topic>h2{font-family:\"DejaVu Sans Mono\",Menlo,Consolas,\"Liberation Mono\","
    "monospace}\n"
    "pre{font-size:15px;line-height:1.25;margin:0;padding:.3rem 0;overflow-x:auto}\n"
    ".topic>h2{white-space:pre;font-size:1.05rem;border-bottom:1px solid #ccc;"
    "padding-bottom:.2rem}\n"
    ".lists{display:flex;flex-wrap:wrap;column-gap:4rem}\n"
    "table{border-collapse:collapse}\n"
    "th,td{padding:.1rem 1.2rem .1rem 0;text-align:left;vertical-align:top}\n"
    "th.number,td.number{text-align:right}\n"
    "a{color:#0645ad}\n"
    "mark{background:#ffd54f;color:inherit}\n"
    "sup,sub{position:relative;vertical-align:baseline;font-size:inherit;line-height:0}\n"
    "sup{top:-.35em}\n"
    "sub{top:.35em}\n"
    ".lq{font-family:\"Courier New\",Courier,\"Nimbus Mono PS\",FreeMono,monospace}\n"
    ".dw{display:inline-block;transform:scaleX(2);transform-origin:0 0;"
    "margin-right:calc(var(--n)*1ch)}\n"
    "hr.mark{border:0;border-top:1px dashed #999;margin:.3rem 0}\n"
    "hr.end{border:0;border-top:4px double #666;margin:.6rem 0 0}\n";

// A help number as the manual's number field shows it: right-aligned in 4
// characters, a longer one in full.
std::string NumberField(int16_t number) {
  char text[NUMBER_TEXT_SIZE];
  return FormatNumberField(number, 4, ' ', text);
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
    switch (table.kind[c]) {
      case BYTE_PLAIN:
        break;
      case BYTE_GLYPH:
        Visible(table.glyph[c].text, table.glyph[c].length, 1);
        break;
      case BYTE_LINE_END:
        WideFlush();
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
          Visible(" ", 1, 1);
        } else {
          Visible(" ", 1, 1);
          Toggle(STYLE_HIGHLIGHT);
        }
        break;
      case BYTE_FUNCTION:
        Toggle(table.function[c]);
        break;
      case BYTE_DROPPED:
        break;
    }
  }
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
  out_->append("<span class=\"dw\" style=\"--n:");
  out_->append(std::to_string(wideColumns_));
  out_->append("\">");
  out_->append(wide_);
  out_->append("</span>");
  wide_.clear();
  wideColumns_ = 0;
}

void HtmlText::Visible(const char* text, size_t length, int columns) {
  if (!synced_) Sync();
  column_ += columns;
  if ((on_ & Bit(STYLE_WIDE)) != 0) {
    wide_.append(text, length);
    wideColumns_ += columns;
  } else {
    out_->append(text, length);
  }
}

void HtmlText::Close() {
  WideFlush();
  while (openCount_ > 0) out_->append(ELEMENTS[open_[--openCount_]].close);
  synced_ = on_ == 0;
  column_ = 0;
}

void HtmlText::Reset() {
  Close();
  on_ = 0;
  synced_ = true;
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

HtmlPage::HtmlPage(const std::string& title) : title_(title), text_(&introduction_) {}

void HtmlPage::PreambleLine(const char* text, size_t length) {
  Line(BLOCK_INTRODUCTION, text, length);
}

void HtmlPage::TopicLine(const char* text, size_t length) {
  Line(BLOCK_TOPIC, text, length);
}

void HtmlPage::Line(Block block, const char* text, size_t length) {
  if (block_ != block) {
    BlockClose();
    block_ = block;
    if (block == BLOCK_INTRODUCTION) {
      text_.SetOutput(&introduction_);
      introduction_.append("<section id=\"introduction\">\n");
    } else {
      text_.SetOutput(&sections_);
      sections_.append("<section class=\"topic\">\n");
    }
  }
  if (!inText_) {
    inText_ = true;
    // A parser drops an LF right after <pre>: this one, not the text's.
    (block == BLOCK_INTRODUCTION ? introduction_ : sections_).append("<pre>\n");
  }
  text_.Append(text, length, true);
  // A last line without its LF still ends its row.
  if (length == 0 || text[length - 1] != '\n') text_.Append("\n", 1, true);
}

void HtmlPage::TextClose() {
  if (!inText_) return;
  inText_ = false;
  text_.Close();
  (block_ == BLOCK_INTRODUCTION ? introduction_ : sections_).append("</pre>\n");
}

void HtmlPage::BlockClose() {
  TextClose();
  text_.Reset();
  if (block_ != BLOCK_NONE) {
    (block_ == BLOCK_INTRODUCTION ? introduction_ : sections_).append("</section>\n");
  }
  block_ = BLOCK_NONE;
}

void HtmlPage::TopicBegin(const char* name, int16_t helpNumber, const std::string& id) {
  BlockClose();
  topics_.push_back({name, helpNumber, id});
  block_ = BLOCK_TOPIC;
  text_.SetOutput(&sections_);
  sections_.append("<section class=\"topic\" id=\"");
  sections_.append(id);
  sections_.append("\">\n<h2>");
  // The title line: the name (its carets kept), two blanks and the number
  // field in parentheses. What the name switches on stays on.
  text_.Append(name, std::strlen(name), false);
  const std::string number = "  (" + NumberField(helpNumber) + ")";
  text_.Append(number.data(), number.size(), false);
  text_.Close();
  sections_.append("</h2>\n");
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
// left open. A name that shows nothing gets its topic's id instead.
std::string NameLink(const std::string& name, const std::string& id) {
  std::string html = "<a href=\"#" + id + "\">";
  std::string text;
  HtmlText writer(&text);
  writer.Append(name.data(), name.size(), false);
  writer.Reset();
  bool shows = false;
  for (const char c : name) shows |= static_cast<unsigned char>(c) > 0x20;
  html += shows ? text : id;
  return html + "</a>";
}

}  // namespace

std::string HtmlPage::Opening(const std::vector<uint32_t>& indexOrder) const {
  std::string html =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>";
  html += HtmlPlainText(title_);
  html += "</title>\n<style>\n";
  html += STYLE_SHEET;
  html += "</style>\n</head>\n<body>\n<h1>";
  {
    std::string title;
    HtmlText writer(&title);
    writer.Append(title_.data(), title_.size(), false);
    writer.Reset();
    html += title;
  }
  html += "</h1>\n";
  html += introduction_;
  const auto table = [&](const char* id, const char* heading, auto topicAt) {
    html += "<nav id=\"";
    html += id;
    html += "\">\n<h2>";
    html += heading;
    html +=
        "</h2>\n<table>\n<thead><tr><th>Topic</th><th class=\"number\">Help number</th></tr>"
        "</thead>\n<tbody>\n";
    for (size_t i = 0; i < topics_.size(); ++i) {
      const Topic& topic = topics_[topicAt(i)];
      html += "<tr><td>";
      html += NameLink(topic.name, topic.id);
      html += "</td><td class=\"number\">";
      html += std::to_string(topic.helpNumber);
      html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</nav>\n";
  };
  if (!topics_.empty()) {
    html += "<div class=\"lists\">\n";
    table("contents", "Contents", [](size_t i) { return i; });
    table("index", "Index", [&](size_t i) { return indexOrder[i]; });
    html += "</div>\n";
  }
  return html;
}

bool HtmlPage::Write(std::FILE* out, const std::vector<uint32_t>& indexOrder) const {
  const std::string opening = Opening(indexOrder);
  static const char CLOSING[] = "</body>\n</html>\n";
  errno = 0;
  bool written = std::fwrite(opening.data(), 1, opening.size(), out) == opening.size();
  written = written && std::fwrite(sections_.data(), 1, sections_.size(), out) == sections_.size();
  written = written && std::fputs(CLOSING, out) >= 0;
  return written && std::fflush(out) == 0;
}
