#pragma once

#include <cstdint>
#include <cstdio>

struct AreaTable;

// Printer control's one record. Every field is zero at program start,
// except controlMap.
struct PrinterState {
  int16_t pageNumber;    // page being composed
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
int16_t PageNumberSet(int16_t n);

// For tests: frees the areas and returns the record, the definition image
// and the date and time snapshot to their state at program start. Does not
// close the output.
void PrinterStateReset();
