#include "print/device_output.h"

#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"

namespace {

// The print job on a file of its own, as PrinterTest sets it up.
using DeviceOutputTest = PrinterTest;

using namespace std::string_literals;

// The opening codes in each mode with the marked definition: entry 1
// (initialise), entry 9 (6 lpi), entry 12 (10 cpi).
const std::string kPlainOpen = "\x12\x01\x1C";
const std::string kDeviceOpen = "[A[I[L";

TEST_F(DeviceOutputTest, PlainFileGetsBareCodes) {
  Open("out.doc");
  EXPECT_EQ(printerState.isDevice, 0);
  EmitBodyLine(
      "\x02"
      "AB\x02");
  SendControl(0x12);
  EXPECT_EQ(Written(), kPlainOpen +
                           "\x02"
                           "AB\x02\r\n\x12");
}

TEST_F(DeviceOutputTest, DeviceTogglesTheEntrySequences) {
  Open("out.prn");
  EXPECT_EQ(printerState.isDevice, 1);
  EmitBodyLine(
      "\x02"
      "AB\x02");
  EmitBodyLine("\x02");
  // Entry 12 was switched on at open, so its next code switches it off.
  EmitBodyLine("\x1C\x1C");
  EXPECT_EQ(WrittenAfterOpen(kDeviceOpen.size()), "[EAB]e\r\n[E\r\n]l[L\r\n");
  EXPECT_EQ(Written().substr(0, kDeviceOpen.size()), kDeviceOpen);
}

TEST_F(DeviceOutputTest, DeviceWritesUnmappedAndHighBytesUnchanged) {
  Open("out.prn");
  EmitBodyLine("\x1B\x0C\x07\xCD\xC4~");
  EXPECT_EQ(WrittenAfterOpen(kDeviceOpen.size()), "\x1B\x0C\x07\xCD\xC4~\r\n");
}

TEST_F(DeviceOutputTest, InitialiseAlwaysSendsItsOnSequence) {
  Open("out.prn");
  SendControl(CTL_INIT);
  SendControl(CTL_INIT);
  EXPECT_EQ(WrittenAfterOpen(kDeviceOpen.size()), "[A[A");
  EXPECT_EQ(printerState.attributeOn[0], 0);
}

TEST_F(DeviceOutputTest, EmptySequenceStillTogglesAndZeroBytesAreSent) {
  PrinterDefinition definition;
  const std::string marked = MarkedDefinitionImage();
  DefinitionDecode(reinterpret_cast<const uint8_t*>(marked.data()), &definition);
  definition.codePairs[4].onLength = 0;           // entry 5, code 0x02
  CodePair& underline = definition.codePairs[3];  // entry 4, code 0x15
  underline.onLength = 3;
  underline.onBytes[0] = 0x1B;
  underline.onBytes[1] = 0x00;
  underline.onBytes[2] = 0x41;
  std::string image(DEFINITION_SIZE, '\0');
  DefinitionEncode(definition, reinterpret_cast<uint8_t*>(&image[0]));
  Load(image);
  outputPath_ = Path("x.PRN");
  ASSERT_EQ(PrinterOpen(10, 6, outputPath_.c_str()), 0);

  SendControl(0x02);
  EXPECT_EQ(printerState.attributeOn[4], 1);
  SendControl(0x02);
  SendControl(0x15);
  EXPECT_EQ(WrittenAfterOpen(kDeviceOpen.size()), "]e\x1B\x00\x41"s);
}

TEST_F(DeviceOutputTest, BodyLineDropsLineEndsAndCountsLines) {
  Open("out.doc");
  EmitBodyLine("a\rb\nc\n");
  EmitBodyLine(nullptr);
  EXPECT_EQ(printerState.printedLines, 2);
  EXPECT_EQ(WrittenAfterOpen(), "abc\r\n\r\n");
}

TEST_F(DeviceOutputTest, BodyLineAtThePageLengthHasNoLineEnd) {
  Open("out.doc");
  printerState.pageLength = 3;
  EmitBodyLine("1");
  EmitBodyLine("2");
  EmitBodyLine("3");
  EmitBodyLine("4");  // past the length: line ends again
  EXPECT_EQ(WrittenAfterOpen(), "1\r\n2\r\n34\r\n");
}

}  // namespace
