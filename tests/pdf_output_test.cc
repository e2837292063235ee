#include "app/pdf_output.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/manual_output.h"
#include "app/run.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "documenter_fixture.h"

namespace {

TEST(BookmarkTextTest, IsTheTitleWithoutItsPadding) {
  struct Case {
    std::string name;
    std::string number;  // the help number's field, as the title prints it
    std::string expected;
  };
  const Case cases[] = {
      {"Main Menu", "   1", "Main Menu (1)"},
      {"  Spaced  ", "   2", "Spaced (2)"},
      {"^Hot^ Keys", "  12", "^Hot^ Keys (12)"},
      {"Caf\x82 \xCD\xCD", "1234", "Caf\xC3\xA9 \xE2\x95\x90\xE2\x95\x90 (1234)"},
      {"Bold\x02word", "   3", "Boldword (3)"},
      {"Big", "12241", "Big (12241)"},
      {"", "   7", "(7)"},
      {"   ", "  -5", "(-5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TopicRecord record{
        1, 0, c.name.c_str(), c.name.size(), c.number.c_str(), c.number.size(), "", 1};
    EXPECT_EQ(BookmarkText(record), c.expected);
  }
}

// The places the manual output tells, kept.
struct Place {
  bool title;
  uint32_t topic;
  int64_t page;
  int16_t line;
  std::string number;  // a title's help number field
};

class KeptPlaces final : public ManualPlaces {
 public:
  void TitlePlaced(uint32_t topic, const TopicRecord& record, int64_t page, int16_t line) override {
    places.push_back(
        Place{true, topic, page, line, std::string(record.number, record.numberLength)});
  }
  void IndexRowPlaced(uint32_t topic, int64_t page, int16_t line) override {
    places.push_back(Place{false, topic, page, line, ""});
  }
  std::vector<Place> places;
};

class ManualPlacesTest : public DocumenterTest {
 protected:
  // The manual of a help file holding bytes; places, when given, is told.
  std::string Manual(const std::string& bytes, ManualPlaces* places) {
    StartOver();
    RunStateReset();
    OpenProgramFrame();
    PageFrameDefine("T");
    CreateInclude();
    ManualOutputPlacesSet(places);
    WriteFileBytes(Path("help.asc"), bytes);
    runContext.helpName = Path("help.asc");
    EXPECT_TRUE(runContext.helpFile.Open(runContext.helpName));
    testing::internal::CaptureStderr();  // the warnings about long names
    ScanHelpFile();
    IndexPrint();
    testing::internal::GetCapturedStderr();
    return Written();
  }
};

// The rows of each page of a manual with bare codes, the codes left out.
std::vector<std::vector<std::string>> PagesOf(const std::string& manual) {
  std::vector<std::vector<std::string>> pages(1, std::vector<std::string>(1));
  for (const char c : manual) {
    if (c == '\f') {
      pages.emplace_back(1);
    } else if (c == '\n') {
      pages.back().emplace_back();
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      pages.back().back() += c;
    }
  }
  pages.pop_back();  // behind the last form feed
  return pages;
}

// Titles on many rows of a page: topics of 0 to 60 lines, page marks,
// names up to the longest kept and longer, an index of several pages.
std::string PlacesHelpFile() {
  std::string bytes = "Text in front of the topics.\r\n";
  for (int topic = 1; topic <= 130; ++topic) {
    bytes += "*B" + std::to_string(topic * 7) + ",Topic " + std::to_string(topic) +
             std::string(topic % 40, 'x') + "\r\n";
    for (int line = 0; line < topic % 61; ++line) bytes += "Line " + std::to_string(line) + "\r\n";
    if (topic % 9 == 0) bytes += "*P\r\n";
    bytes += "*E\r\n";
  }
  return bytes;
}

TEST_F(ManualPlacesTest, PlacesAreWhereTheManualPrintsTitlesAndIndexRows) {
  const std::string bytes = PlacesHelpFile();
  const std::string unmarked = Manual(bytes, nullptr);
  KeptPlaces kept;
  const std::string manual = Manual(bytes, &kept);
  // Telling the places changes no byte.
  ASSERT_EQ(manual, unmarked) << DescribeDifference(unmarked, manual);

  const auto pages = PagesOf(manual);
  constexpr size_t HEADER_ROWS = 4;
  size_t titles = 0;
  size_t rows = 0;
  for (const Place& place : kept.places) {
    SCOPED_TRACE("topic " + std::to_string(place.topic) + (place.title ? " title" : " row"));
    ASSERT_GE(place.page, 1);
    ASSERT_LE(static_cast<size_t>(place.page), pages.size());
    const std::vector<std::string>& page = pages[static_cast<size_t>(place.page - 1)];
    const size_t row = HEADER_ROWS + static_cast<size_t>(place.line);
    ASSERT_LT(row, page.size());
    const std::string name = "Topic " + std::to_string(place.topic + 1);
    if (place.title) {
      EXPECT_EQ(place.topic, titles++);
      // The row is the title: the name (cut to 45 characters) and the
      // help number.
      const std::string title = "  (" + place.number + ")";
      ASSERT_GE(page[row].size(), title.size()) << page[row];
      EXPECT_EQ(page[row].substr(page[row].size() - title.size()), title) << page[row];
      EXPECT_EQ(page[row].rfind("     " + name, 0), 0u) << page[row];
    } else {
      ++rows;
      // The row is the index's: the name, its page and its help number.
      const std::string number = std::to_string(7 * (place.topic + 1));
      EXPECT_EQ(page[row].rfind("     " + name, 0), 0u) << page[row];
      EXPECT_EQ(page[row].substr(page[row].size() - number.size()), number) << page[row];
    }
  }
  std::set<int16_t> lines;
  for (const Place& place : kept.places) {
    if (place.title) lines.insert(place.line);
  }
  // The help file puts titles on most lines a title can take (0 to 47: a
  // topic's end leaves more than ten lines or prints the page).
  EXPECT_GE(lines.size(), 30u);
  EXPECT_EQ(titles, 130u);
  EXPECT_EQ(rows, 130u);
}

// A document that keeps what it is given.
class KeptDocument final : public PdfDocument {
 public:
  struct Bookmark {
    std::string text;
    int64_t sheet;
    double top;
  };
  bool LoadFaces() override { return true; }
  void Open(std::FILE*) override {}
  bool AddSheet(const Sheet& sheet, const SheetLink* links, size_t count) override {
    sheets.push_back(sheet);
    sheetLinks.emplace_back(links, links + count);
    return true;
  }
  void AddBookmark(const char* text, int64_t sheet, double top) override {
    bookmarks.push_back(Bookmark{text, sheet, top});
  }
  bool Finish() override { return true; }
  const char* Error() const override { return ""; }

  std::vector<Sheet> sheets;
  std::vector<std::vector<SheetLink>> sheetLinks;
  std::vector<Bookmark> bookmarks;
};

class PdfOutputTest : public DocumenterTest {};

TEST_F(PdfOutputTest, BookmarksOpenTheTitlesAndIndexRowsLinkThere) {
  StartOver();
  RunStateReset();
  KeptDocument document;
  PageDefinitionLoad("", nullptr);
  PdfOutput output(&document, PAPER_LETTER, PrinterModel::DOT_MATRIX, nullptr, "out.pdf");
  output.SinkSet();
  PageFrameOpenNoFile();
  PageFrameDefine("T");
  ManualOutputPlacesSet(&output);
  WriteFileBytes(Path("help.asc"), "Intro\r\n*B1,Beta\r\nOne.\r\n*E\r\n*B2,Alpha\r\n*E\r\n*B\r\n");
  runContext.helpName = Path("help.asc");
  ASSERT_TRUE(runContext.helpFile.Open(runContext.helpName));
  testing::internal::CaptureStderr();
  ScanHelpFile();
  IndexPrint();
  testing::internal::GetCapturedStderr();

  // Page 1 the text in front, page 2 the topics, page 3 the index. Rows of
  // 12 points from the margin of 36, the body's from row 4. Beta's title
  // on the body's first line; behind it a blank line, "One.", two blank
  // lines, the rule, two blank lines: Alpha's on the eighth. The "*B"
  // line names no topic.
  ASSERT_EQ(document.sheets.size(), 3u);
  ASSERT_EQ(document.bookmarks.size(), 3u);
  const struct {
    const char* text;
    int64_t sheet;
    double top;
  } bookmarks[] = {{"Beta (1)", 2, 84}, {"Alpha (2)", 2, 180}, {"Index", 3, 0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(document.bookmarks[i].text, bookmarks[i].text);
    EXPECT_EQ(document.bookmarks[i].sheet, bookmarks[i].sheet);
    EXPECT_DOUBLE_EQ(document.bookmarks[i].top, bookmarks[i].top);
  }
  EXPECT_TRUE(document.sheetLinks[0].empty());
  EXPECT_TRUE(document.sheetLinks[1].empty());
  // The index, sorted: Alpha on row 4, Beta on row 5; each link spans its
  // row's text, from the margin of 5 columns (7.2 points each) to the
  // help number's last digit in column 59.
  const std::vector<SheetLink>& links = document.sheetLinks[2];
  ASSERT_EQ(links.size(), 2u);
  const struct {
    double y;
    int64_t sheet;
    double top;
  } expected[] = {{84, 2, 180}, {96, 2, 84}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(links[i].x, 36 + 5 * 7.2);
    EXPECT_NEAR(links[i].width, 54 * 7.2, 1e-9);
    EXPECT_DOUBLE_EQ(links[i].y, expected[i].y);
    EXPECT_DOUBLE_EQ(links[i].height, 12);
    EXPECT_EQ(links[i].sheet, expected[i].sheet);
    EXPECT_DOUBLE_EQ(links[i].top, expected[i].top);
  }
  EXPECT_EQ(output.Sheets(), 3);
}

}  // namespace
