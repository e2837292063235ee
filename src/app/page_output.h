#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/run_output.h"

class HtmlPage;

// The page output: the web page of an --html run (web/html_page.h), which
// keeps carets and lines whole. Each topic's id on the page is its
// identifier from the include file; a repeated one gets -2, -3, ... on its
// later topics, so every id is unique (no identifier holds a "-").
class PageOutput final : public RunOutput {
 public:
  explicit PageOutput(HtmlPage* page) : page_(page) {}

  size_t PlainLines(DosTextReader& reader, uint64_t firstLine, size_t most) override;
  size_t TextLine(char* text, size_t length, bool inTopic, bool holdsControl,
                  bool holdsCarets) override;
  void LineEnded(uint64_t line) override;
  // The page shows a TAB as blanks to its next tab stop, and leaves out the
  // codes that drive no printer function.
  bool ControlByteShown(unsigned char c) const override;
  bool ShowsCaretsAsBlanks() const override { return false; }
  void TextBeforeTopicsEnd() override;
  int64_t TopicBegin(const TopicRecord* record) override;
  void PageMark() override;
  void TopicEnd(bool ends) override;
  void FileEnd() override;
  // Nothing: the run writes the page with the order when it has it all.
  void Index(const std::vector<uint32_t>& order) override;

 private:
  HtmlPage* page_;
};
