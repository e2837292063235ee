#include "preview/document_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files.h"

namespace {

const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

TEST(DocumentInfoTest, TitleIsTheThirdRowOfTheFirstPage) {
  struct Case {
    std::string manual;  // with bare codes
    const char* title;
  };
  const Case cases[] = {
      // A page header as quillo writes it.
      {"\x12\x01\x1c     \x02\x1cMarch  5th, 1992            14:07:09\r\n      \r\n"
       "                            CARDWREN USER GUIDE \r\n     \x02 \r\n     Text\r\n\x0c",
       "CARDWREN USER GUIDE"},
      // Without title words, or with one too long for the header.
      {"\x12\x01\x1c     \x02\x1cMarch  5th, 1992\r\n      \r\n\r\n     \x02 \r\n\x0c", ""},
      {"\x12\x01\x1c     \x02 \r\n\r\n\r\n     Topic  (   1)\r\n\x0c", ""},
      // A first page of two rows: the third row of the next page is not
      // the header's.
      {"a\r\nb\r\n\x0c"
       "c\r\nd\r\nTitle\r\n",
       ""},
      {"", ""},
      {"\r\n\r\n  Last", "Last"},
      // Code page 437 as Unicode; codes left out; a TAB as a blank.
      {"\r\n\r\n  Caf\x82 \xcd\xcd  \r\n", "Caf\xc3\xa9 \xe2\x95\x90\xe2\x95\x90"},
      {"\r\n\r\n \x02"
       "Bold\x02 title \r\n",
       "Bold title"},
      {"\r\n\r\n\tTwo\tWords\t\r\n", "Two Words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    CodeReader reader(Bytes(c.manual), c.manual.size());
    EXPECT_EQ(ManualTitle(&reader), c.title);
  }
}

TEST(DocumentInfoTest, TitleOfAManualWithPrinterSequences) {
  PrinterDefinition definition = {};
  CodePair& bold = definition.codePairs[ENTRY_BOLD - 1];
  bold.onLength = 2;
  std::memcpy(bold.onBytes,
              "\x1b"
              "E",
              2);
  bold.offLength = 2;
  std::memcpy(bold.offBytes,
              "\x1b"
              "F",
              2);
  const std::string manual =
      "\x1b"
      "E  date\r\n\r\n   \x1b"
      "ETITLE\x1b"
      "F \r\n";
  CodeReader reader(Bytes(manual), manual.size(), &definition);
  EXPECT_EQ(ManualTitle(&reader), "TITLE");
}

TEST(DocumentInfoTest, FileNameAndDate) {
  EXPECT_EQ(PathName("w/cE.doc"), "cE.doc");
  EXPECT_EQ(PathName("/tmp/x//manual.doc"), "manual.doc");
  EXPECT_EQ(PathName("manual.doc"), "manual.doc");
  EXPECT_EQ(DocumentDate(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(DocumentDate(699804429), "1992-03-05T14:07:09Z");
  EXPECT_EQ(DocumentDate(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(DocumentDate(253402300799), "9999-12-31T23:59:59Z");
}

}  // namespace
