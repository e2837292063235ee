#pragma once

#include <cstdint>
#include <cstdio>

struct AreaTable;

// Printer control's one record. Every field is zero at program start,
// except controlMap.
struct PrinterState {
  int64_t pageNumber;    // page being composed; counts on without wrapping
  int16_t bodyCount;     // lines in the body area
  int16_t headerCount;   // lines in the header area
  int16_t footerCount;   // lines in the footer area
  int16_t topGap;        // body line (from 1) on which the body text begins
  int16_t bodyCapacity;  // body lines per page
  int16_t footerSize;    // footer lines per page
  int16_t headerSize;    // header lines per page
  int16_t pageLength;    // lines per page
  int16_t pageWidth;     // columns the paper holds
  int16_t leftMargin;    // blanks ahead of a left-justified line
  int16_t lineWidth;     // columns within which lines are justified and cut
  int16_t bottomGap;     // extra body lines page printing pads to
  int16_t printedLines;  // body lines written for the current page
  int16_t linesToGo;     // header or footer lines still to write
  double paperWidth;     // inches
  double paperLength;    // inches
  AreaTable* areas;
  std::FILE* output;
  int16_t isDevice;           // 1: control codes become printer sequences
  uint8_t attributeOn[14];    // entry n at index n - 1
  const uint8_t* controlMap;  // control code 0-31 -> entry 1-14, 0 = none
  // Bytes of added texts that the cuts at the line width have dropped, so
  // far: the bytes after the kept ones, control codes included (a
  // truncation marker is not text); the kept bytes are always the text's
  // first ones. An addition that the documenter warns about returns what
  // it dropped as well (AreaAppendJustified, BodyAddPlainLine).
  uint64_t textBytesCut;
};

extern PrinterState printerState;

// Inches taken off the paper width before the columns are computed.
constexpr double WIDTH_ALLOWANCE = 0.5;

// Layout settings: T (top of the body), B (bottom), L (left margin),
// R (line width); lower case is folded. Returns the value stored (for B
// the new bodyCapacity); any other letter changes nothing.
int16_t PrinterSetLayout(char letter, int16_t value);

int16_t BodyLineCount();
// bodyCapacity - bodyCount, not clamped.
int16_t BodyLinesLeft();
// True when the body holds the lines its page takes: the room check
// (AreaMakeRoom) prints the page before the next line.
bool BodyPageFull();
int64_t PageNumberSet(int64_t n);

// Returns the record alone to its state at program start (what it holds is
// freed by PrinterStateReset first).
void PrinterRecordReset();
