#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using PrintJobTest = PrinterTest;

using testing::ExitedWithCode;

TEST_F(PrintJobTest, DefinitionSizes) {
  const std::string image = MarkedDefinitionImage();
  WriteFileBytes(Path("short.prt"), image.substr(0, 1011));
  EXPECT_EXIT(PrinterLoad(4, 2, 10.0, 7.5, Path("short.prt").c_str()), ExitedWithCode(255),
              "^Unable to read Printer Definition File .*/short\\.prt: ");

  // Bytes after the first 1012 are ignored.
  Load(image + std::string(988, '\x7F'));
  EXPECT_EQ(printerDefinition.codePairs[13].offBytes[1], 'a' + 13);
  EXPECT_EQ(printerDefinition.codePairs[13].offBytes[2], 0);
  EXPECT_NE(printerState.areas, nullptr);
  EXPECT_EQ(printerState.headerSize, 4);
  EXPECT_EQ(printerState.footerSize, 2);
  EXPECT_EQ(printerState.paperLength, 10.0);  // length comes before width
  EXPECT_EQ(printerState.paperWidth, 7.5);
}

TEST_F(PrintJobTest, DefinitionThatCannotBeOpenedOrRead) {
  EXPECT_EXIT(PrinterLoad(4, 2, 10.0, 7.5, Path("missing.prt").c_str()), ExitedWithCode(255),
              "^Unable to open Printer Definition File .*/missing\\.prt: No such file or "
              "directory\n$");
#ifdef _WIN32
  // Windows refuses to open a directory as a file at all.
  EXPECT_EXIT(PrinterLoad(4, 2, 10.0, 7.5, dir_.c_str()), ExitedWithCode(255),
              "^Unable to open Printer Definition File .*: Permission denied\n$");
#else
  EXPECT_EXIT(PrinterLoad(4, 2, 10.0, 7.5, dir_.c_str()), ExitedWithCode(255),
              "^Unable to read Printer Definition File .*: Is a directory\n$");
#endif
}

TEST_F(PrintJobTest, DefinitionWithABadLengthIsRejected) {
  for (const int16_t length : {33, -1}) {
    SCOPED_TRACE(length);
    PrinterDefinition definition{};
    definition.codePairs[6].offLength = length;
    std::string image(DEFINITION_SIZE, '\0');
    DefinitionEncode(definition, reinterpret_cast<uint8_t*>(&image[0]));
    WriteFileBytes(Path("bad.prt"), image);
    EXPECT_EXIT(PrinterLoad(4, 2, 10.0, 7.5, Path("bad.prt").c_str()), ExitedWithCode(255),
                "^Invalid Printer Definition File .*/bad\\.prt\n$");
  }
}

TEST_F(PrintJobTest, DefinitionRoundTrip) {
  std::string image = MarkedDefinitionImage();
  for (size_t i = 0; i < image.size(); i += 7) image[i] = static_cast<char>(i * 31);
  // Fields at their offsets, worked out by hand: the preamble's last byte
  // at 59, entry 1 at 60 (its on-length low byte first), entry 14 at
  // 60 + 13 * 68 = 944, its off-length at 944 + 34 = 978 and the last byte
  // of its off-sequence at 944 + 36 + 31 = 1011.
  image[59] = 'P';
  image[60] = '\x34';
  image[61] = '\x12';
  image[978] = '\xFE';
  image[979] = '\xFF';
  image[1011] = 'Z';
  PrinterDefinition definition;
  DefinitionDecode(reinterpret_cast<const uint8_t*>(image.data()), &definition);
  std::string again(DEFINITION_SIZE, '\0');
  DefinitionEncode(definition, reinterpret_cast<uint8_t*>(&again[0]));
  EXPECT_EQ(again, image);
  EXPECT_EQ(definition.preamble[59], 'P');
  EXPECT_EQ(definition.codePairs[0].onLength, 0x1234);
  EXPECT_EQ(definition.codePairs[13].offLength, -2);
  EXPECT_EQ(definition.codePairs[13].offBytes[31], 'Z');
  // Entry 2's on-sequence begins at 60 + 68 + 2 = 130: the marked image's
  // "[B" is still there (offset 133 is the next one the loop above set).
  EXPECT_EQ(definition.codePairs[1].onBytes[0], '[');
  EXPECT_EQ(definition.codePairs[1].onBytes[1], 'B');
  EXPECT_EQ(DefinitionEntryCode(1), 18);
  EXPECT_EQ(DefinitionEntryCode(12), 28);
  EXPECT_EQ(DefinitionEntryCode(14), 6);
  EXPECT_EQ(DefinitionEntryCode(15), 0);
}

TEST_F(PrintJobTest, OutputThatCannotBeOpened) {
  Load();
  testing::internal::CaptureStderr();
  const std::string path = Path("no/such/dir/manual.doc");
  EXPECT_EQ(PrinterOpen(10, 6, path.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Can't open specified device or file -- " + path + ": No such file or directory\n");
  EXPECT_EQ(printerState.output, nullptr);
  EXPECT_EQ(printerState.pageNumber, 0);
}

#ifdef _WIN32
// "prn" is the printer on Windows, in every directory.
const char PRN_WITHOUT_DOT[] = "manualprn";
#else
const char PRN_WITHOUT_DOT[] = "prn";
#endif

TEST_F(PrintJobTest, PrintFileNamesGetPrinterSequences) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("dir.prn")));
  const struct {
    const char* name;
    int16_t isDevice;
  } cases[] = {
      {"manual.prn", 1}, {"MANUAL.PRN", 1},    {"x.Prn", 1},
      {".prn", 1},       {"MANUAL.DOC", 0},    {"m.prn.", 0},
      {"a.prn.doc", 0},  {PRN_WITHOUT_DOT, 0}, {"dir.prn/file", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    Open(c.name);
    EXPECT_EQ(printerState.isDevice, c.isDevice);
  }
}

#ifdef _WIN32
const char NULL_DEVICE[] = "NUL";
#else
const char NULL_DEVICE[] = "/dev/null";
#endif

TEST_F(PrintJobTest, CharacterDeviceGetsPrinterSequences) {
  Load();
  ASSERT_EQ(PrinterOpen(10, 6, NULL_DEVICE), 0);
  EXPECT_EQ(printerState.isDevice, 1);
}

TEST_F(PrintJobTest, OpeningCodesFollowPitchAndSpacing) {
  const struct {
    int16_t cpi, lpi;
    const char* plain;
    const char* device;
  } cases[] = {
      {10, 6, "\x12\x01\x1C", "[A[I[L"}, {10, 8, "\x12\x0B\x1C", "[A[J[L"},
      {12, 6, "\x12\x01\x03", "[A[I[M"}, {17, 6, "\x12\x01\x06", "[A[I[N"},
      {15, 7, "\x12\x01\x1C", "[A[I[L"},  // other values get 6 lpi and 10 cpi codes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cpi << " cpi " << c.lpi << " lpi");
    for (const char* name : {"out.doc", "out.prn"}) {
      StartOver();
      Open(name, c.cpi, c.lpi);
      EXPECT_EQ(Written(), printerState.isDevice ? c.device : c.plain);
    }
  }
}

// Pages composed with a header and footer, functions switched on and off
// and 130 body lines: three pages.
void ComposePages() {
  PrinterSetLayout('L', 5);
  AreaAddLine(AREA_HEADER, "\x02\x1C~DD MMM YYYY~ head");
  AreaAddLineCentred(AREA_FOOTER, "\x1CPage: ~####~");
  for (int i = 0; i < 130; ++i) {
    AreaAddLine(AREA_BODY, i % 7 == 0 ? "a \x02bold\x02 and \x15under\x15 line" : "a line");
  }
  PagePrint();
}

TEST_F(PrintJobTest, ASinkTakesEachPageAsAFileWouldHoldIt) {
  for (const bool sequences : {false, true}) {
    SCOPED_TRACE(sequences ? "sequences" : "bare codes");
    StartOver();
    Open(sequences ? "out.prn" : "out.doc");
    ComposePages();
    const std::string file = Written();

    StartOver();
    Load();
    std::vector<std::string> pieces;
    OutputSinkSet(OutputSink{[](void* context, const unsigned char* bytes, size_t count) {
                               static_cast<std::vector<std::string>*>(context)->emplace_back(
                                   reinterpret_cast<const char*>(bytes), count);
                             },
                             &pieces, sequences});
    ASSERT_EQ(PrinterOpen(10, 6, nullptr), 0);
    EXPECT_EQ(printerState.isDevice, sequences ? 1 : 0);
    ComposePages();
    // One piece a page, handed over when the page ends: the opening's codes
    // with the first.
    ASSERT_EQ(pieces.size(), 3u);
    std::string all;
    for (const std::string& piece : pieces) {
      EXPECT_EQ(piece.back(), '\f');
      all += piece;
    }
    EXPECT_EQ(all, file) << DescribeDifference(file, all);
  }
}

TEST_F(PrintJobTest, CloseOnAnEmptyBodyWritesNothingMore) {
  OpenProgramFrame();
  AreaAddLine(AREA_HEADER, "header");
  AreaAddLine(AREA_FOOTER, "footer");
  PrinterClose();
  // Closed, the manual lies beside its name until it is put in place.
  EXPECT_FALSE(FileExists(outputPath_));
  PrinterPlace();
  EXPECT_EQ(ReadFileBytes(outputPath_), "\x12\x01\x1C");
  EXPECT_EQ(printerState.headerCount, 0);
  EXPECT_EQ(printerState.footerCount, 0);
  EXPECT_EQ(printerState.output, nullptr);
  PrinterRelease();
  EXPECT_EQ(printerState.areas, nullptr);
}

TEST_F(PrintJobTest, WriteRawSendsTextUnchanged) {
  Open("out.prn");
  EXPECT_EQ(PrinterWriteRaw("\x02"
                            "a\n"),
            0);
  EXPECT_EQ(WrittenAfterOpen(6),
            "\x02"
            "a\n");
  EXPECT_EQ(printerState.printedLines, 0);
}

TEST_F(PrintJobTest, WriteFailureEndsTheRun) {
  if (!FullDeviceAvailable()) GTEST_SKIP() << "no /dev/full here";
  Load();
  ASSERT_EQ(PrinterOpen(10, 6, "/dev/full"), 0);
  PrinterSetLayout('L', 5);
  AreaAddLine(AREA_BODY, "text");
  EXPECT_EXIT(PrinterClose(), ExitedWithCode(1),
              "^Error writing /dev/full: No space left on device\n$");
  // Pages beyond the stream's buffer fail while they are printed.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 100000; ++i) AreaAddLine(AREA_BODY, "a line of body text");
      },
      ExitedWithCode(1), "^Error writing /dev/full: No space left on device\n$");
}

}  // namespace
