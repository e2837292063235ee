#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "print/definition.h"
#include "print/output.h"
#include "print/printer.h"
#include "test_support.h"

// A definition whose sequences tell the entries apart: entry n switches on
// with "[" and the letter A + n - 1, and off with "]" and a + n - 1.
inline std::string MarkedDefinitionImage() {
  PrinterDefinition definition{};
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    CodePair& pair = definition.codePairs[n - 1];
    pair.onLength = 2;
    pair.onBytes[0] = '[';
    pair.onBytes[1] = static_cast<uint8_t>('A' + n - 1);
    pair.offLength = 2;
    pair.offBytes[0] = ']';
    pair.offBytes[1] = static_cast<uint8_t>('a' + n - 1);
  }
  std::string image(DEFINITION_SIZE, '\0');
  DefinitionEncode(definition, reinterpret_cast<uint8_t*>(&image[0]));
  return image;
}

// Starts every case from the state at program start and runs a print job
// on a file in a fresh directory, with the program's page frame unless a
// case asks for another.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrinterStateReset();
    dir_ = MakeTempDir();
  }
  void TearDown() override {
    StartOver();
    if (!RemoveTree(dir_)) ADD_FAILURE() << "cannot remove " << dir_;
  }

  // Back to the state at program start, for the next case of a table; an
  // output left open is closed.
  void StartOver() {
    if (printerState.output != nullptr) {
      OutputWritten();  // the writer behind is done with the stream
      std::fclose(printerState.output);
    }
    PrinterStateReset();
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // PrinterLoad on a definition file holding image.
  void Load(const std::string& image = MarkedDefinitionImage(), int16_t headerSize = 4,
            int16_t footerSize = 2, double length = 10.0, double width = 7.5) {
    WriteFileBytes(Path("test.prt"), image);
    PrinterLoad(headerSize, footerSize, length, width, Path("test.prt").c_str());
  }

  // Load and PrinterOpen on a file named outputName (".prn" gives printer
  // sequences).
  void Open(const std::string& outputName = "out.doc", int16_t cpi = 10, int16_t lpi = 6) {
    Load();
    outputPath_ = Path(outputName);
    ASSERT_EQ(PrinterOpen(cpi, lpi, outputPath_.c_str()), 0);
  }

  // The program's own page frame: the job open, left margin 5.
  void OpenProgramFrame(const std::string& outputName = "out.doc") {
    Open(outputName);
    PrinterSetLayout('L', 5);
  }

  // Everything written to the output so far.
  std::string Written() {
    if (printerState.output != nullptr) {
      OutputFlush();
      OutputWritten();
      std::fflush(printerState.output);
    }
    return ReadFileBytes(PrinterOutputWritten());
  }

  // What was written after the opening codes.
  std::string WrittenAfterOpen(size_t openBytes = 3) { return Written().substr(openBytes); }

  std::string dir_;
  std::string outputPath_;
};

// The texts of an area's lines, first to last; "<null>" for no text.
inline std::string AreaTexts(int area) {
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  std::string texts;
  for (; line != nullptr; line = line->next) {
    texts += line->text != nullptr ? line->text : "<null>";
    texts += '|';
  }
  return texts;
}
