#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/run_output.h"

// The manual output: the include file and the manual. It writes each
// topic's identifier line, composes the pages through printer control (its
// carets blanked, its lines cut at the width, saying what the cuts take),
// numbers each topic's page, and prints the index pages from the entries it
// is handed. The check uses it with no files open: the pages are composed
// and dropped, so that it gives exactly the warnings a run gives.
class ManualOutput final : public RunOutput {
 public:
  size_t PlainLines(DosTextReader& reader, uint64_t firstLine, size_t most) override;
  size_t TextLine(char* text, size_t length, bool inTopic, bool holdsControl,
                  bool holdsCarets) override;
  void LineEnded(uint64_t line) override;
  bool ControlByteShown(unsigned char c) const override;
  bool ShowsCaretsAsBlanks() const override { return true; }
  void TextBeforeTopicsEnd() override;
  int64_t TopicBegin(const TopicRecord* record) override;
  void PageMark() override;
  void TopicEnd(bool ends) override;
  // Closes the help file and the include file (a failed write ends the
  // run) and prints the last page of text.
  void FileEnd() override;
  // The index pages, under their own header and without a footer.
  void Index(const std::vector<uint32_t>& order) override;

  // As at program start (for the state reset): nobody told of places.
  void Reset();
};

// The run's manual output.
ManualOutput& ManualOutputOfRun();

// Told where the manual output puts each topic's title and each index
// row, for an output that marks them (the PDF's bookmarks and index
// links). A line is the body's, from 0, on the page of that number.
class ManualPlaces {
 public:
  virtual ~ManualPlaces() = default;
  // The title of topic (from 0, in help-file order; record as the reading
  // handed it) ends on line of page.
  virtual void TitlePlaced(uint32_t topic, const TopicRecord& record, int64_t page,
                           int16_t line) = 0;
  // The index row of topic is line of page.
  virtual void IndexRowPlaced(uint32_t topic, int64_t page, int16_t line) = 0;
};

// Who is told (null: nobody, as in the manual's run and the check).
void ManualOutputPlacesSet(ManualPlaces* places);

// False: plain lines go the way every other line goes (for tests that
// compare the two ways).
extern bool plainLinesTaken;

// The manual's end after the last topic (the manual's and the PDF's runs):
// FileEnd, the index order, Index.
void IndexPrint();
