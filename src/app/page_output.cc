#include "app/page_output.h"

#include <string>

#include "print/printer_state.h"
#include "web/html_page.h"

size_t PageOutput::PlainLines(DosTextReader&, uint64_t, size_t) {
  return 0;  // every line is read as it is, carets and all
}

size_t PageOutput::TextLine(char* text, size_t length, bool inTopic, bool, bool) {
  // The page has no line width: the line is shown whole.
  if (inTopic) {
    page_->TopicLine(text, length);
  } else {
    page_->PreambleLine(text, length);
  }
  return length;
}

void PageOutput::LineEnded(uint64_t) {}

bool PageOutput::ControlByteShown(unsigned char c) const {
  return c == '\t' || printerState.controlMap[c] != 0;
}

void PageOutput::TextBeforeTopicsEnd() {}

int64_t PageOutput::TopicBegin(const TopicRecord* record) {
  if (record == nullptr) {
    page_->TopicUnnamed();
    return 0;
  }
  std::string id = "H_" + std::string(record->identifier, record->nameLength);
  if (record->identifierRepeat > 1) id += "-" + std::to_string(record->identifierRepeat);
  page_->TopicBegin(record->name, record->helpNumber, id);
  return 0;
}

void PageOutput::PageMark() {
  page_->PageMark();
}

void PageOutput::TopicEnd(bool ends) {
  // The page ends the topic or the introduction; a second "*E" ends
  // nothing.
  if (ends) page_->TopicEnd();
}

void PageOutput::FileEnd() {
  page_->Finish();
}

void PageOutput::Index(const std::vector<uint32_t>&) {}
