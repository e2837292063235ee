#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "preview/code_reader.h"

// The sheets a printer would print from a manual: each character in its
// own cell, the cell as wide as the pitch gives (twice that in double
// width) and as high as a row at 6 lines per inch, the rows as far apart
// as the line spacing gives, the page's printed area placed half an inch
// from the sheet's top and left edges.

// What a character is printed with; any combination.
enum : uint16_t {
  STYLE_BOLD = 1 << 0,
  STYLE_ITALIC = 1 << 1,
  STYLE_UNDERLINE = 1 << 2,
  STYLE_STRIKEOUT = 1 << 3,
  STYLE_DOUBLE_WIDTH = 1 << 4,
  STYLE_SUPERSCRIPT = 1 << 5,
  STYLE_SUBSCRIPT = 1 << 6,
  STYLE_LETTER_QUALITY = 1 << 7,
  STYLE_LASERJET = 1 << 8,  // the LaserJet's Courier, not a dot-matrix face
};

// How the printer prints: a dot-matrix printer (the Epson, the
// Proprinter), or the LaserJet with its built-in fonts (Courier and, at
// 16.66 characters per inch, Line Printer).
enum class PrinterModel : uint8_t { DOT_MATRIX, LASERJET };

// The printer that prints a manual written with definition (null for a
// manual of bare codes): a PCL definition is the LaserJet's.
PrinterModel PrinterModelOf(const PrinterDefinition* definition);

// Sizes and positions are in points (1/72 inch).
struct Paper {
  double width;
  double height;
};
constexpr Paper PAPER_LETTER = {612.0, 792.0};                      // 8.5 by 11 inches
constexpr Paper PAPER_A4 = {210.0 * 72 / 25.4, 297.0 * 72 / 25.4};  // 210 by 297 mm
constexpr double SHEET_MARGIN = 36.0;
// Positions closer than this (in points) are the same position.
constexpr double EDGE_TOLERANCE = 1e-6;
// A character's height: a printer's glyphs keep their size whatever the
// line spacing, so at 8 lines per inch they reach into the next row.
constexpr double CHARACTER_HEIGHT = 12.0;

struct Cell {
  double x;            // the cell's left edge, from the sheet's left edge
  double y;            // the top of the cell's row, from the sheet's top edge
  double width;        // the pitch's character width, twice it in double width
  double height;       // CHARACTER_HEIGHT
  uint32_t character;  // Unicode
  uint16_t style;
};

struct Sheet {
  std::vector<Cell> cells;  // in the order printed
  // Where each row begins, from the sheet's top edge: rowTops[r] is the
  // top of the row that the r-th line feed went to (rowTops[0], the first
  // row's, is the margin).
  std::vector<double> rowTops;
};

// A link on a sheet: the area that leads, from the sheet's top-left
// corner, and where it leads: a sheet (from 1) and a position on it from
// the top edge.
struct SheetLink {
  double x;
  double y;
  double width;
  double height;
  int64_t sheet;
  double top;
};

struct SheetSummary {
  long sheets = 0;
  long cutRows = 0;        // rows, or parts of them, past the sheet's bottom edge
  long cutCharacters = 0;  // characters past the sheet's right edge
  long skippedCommands = 0;
  long formFeeds = 0;     // the form feeds read, each the end of a sheet
  bool strayNul = false;  // the reader met a NUL byte outside any sequence
  size_t strayNulOffset = 0;
  bool stopped = false;  // the sink said stop
};

// Called with each sheet when it is finished; returning false stops.
using SheetSink = std::function<bool(const Sheet&)>;

// Prints the manual that reader reads onto sheets of paper and hands each
// to sink. A form feed ends a sheet, an empty one included; characters
// after the last form feed make a last sheet. The printer starts at 10
// characters and 6 lines per inch with every function off. A line feed
// goes to the start of the next row, as far down as the line spacing at
// that line feed gives, a carriage return to the start of the row, a TAB
// to the next multiple of 8 columns of the pitch, counted from the start
// of the row; the pitch entries change the width of the cells that follow;
// initialise switches every function off and goes back to 10 characters
// and 6 lines per inch. A stray NUL byte stops the reading.
//
// The LaserJet prints every character in its Courier (STYLE_LASERJET),
// its 17 characters per inch are 16.66, superscript and subscript move
// the row up and down by half the line spacing (and back when switched
// off) at full size, and italic and letter quality change nothing.
SheetSummary SheetsCompose(CodeReader* reader, const Paper& paper, PrinterModel model,
                           const SheetSink& sink);

// The printing that SheetsCompose does, a code at a time, for a manual that
// comes in pieces: each code that a reader gives goes to Take, which hands
// a finished sheet to sink; Finish after the last code.
class SheetPrinter {
 public:
  // summary counts what is printed; it and sink must outlive the printer.
  SheetPrinter(const Paper& paper, PrinterModel model, const SheetSink& sink,
               SheetSummary* summary);
  // Prints code; false when the sink said stop.
  bool Take(const Code& code);
  // The characters after the last form feed make a last sheet; false when
  // the sink said stop.
  bool Finish();

 private:
  void Print(uint8_t byte);
  void Tab();
  void Switch(int entry, bool on);
  bool LaserJetSwitch(int entry, bool on);
  bool EndSheet();

  const Paper paper_;
  const bool laserJet_;
  const SheetSink& sink_;
  SheetSummary* summary_;
  Sheet sheet_;
  uint16_t style_ = 0;
  double cpi_ = 10;
  int lpi_ = 6;
  double column_ = 0;  // from the printed area's left edge
  double row_ = 0;     // the current row's top, from the printed area's top
  bool rowCut_ = false;
  double cutRowY_ = 0;
  bool printedSinceFeed_ = false;
};
