#pragma once

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "preview/document_info.h"
#include "preview/sheet.h"

// Drawing sheets with cairo: the PDF of a manual and the PNG picture of a
// sheet.

// The printer's typefaces, found through fontconfig: the dot-matrix
// printers' draft face (DejaVu Sans Mono) and letter-quality face
// (FreeMono), each medium and bold, upright and oblique, and the
// LaserJet's Courier (Nimbus Mono PS), medium and bold. A character that
// a letter-quality face or the Courier lacks is drawn with the draft face
// of the same weight and slant. The letter-quality face is drawn with a
// line over its outlines, so that it prints darker than draft.
class Typefaces {
 public:
  Typefaces();
  ~Typefaces();
  Typefaces(const Typefaces&) = delete;
  Typefaces& operator=(const Typefaces&) = delete;

  // Loads the faces, the LaserJet's only for model LASERJET; false with a
  // message naming the missing font and its Debian package in *error.
  bool Load(PrinterModel model, std::string* error);

  struct Face;
  // The face for a style's weight, slant and quality, or the LaserJet's.
  const Face& For(uint16_t style) const;
  const Face& DraftFor(uint16_t style) const;

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

// Draws sheet on cr, whose unit is the point and whose origin is the
// sheet's top-left corner: each character's glyph in its cell, with the
// character as the text of the glyph, and the lines of underline and
// strikeout.
void SheetDraw(cairo_t* cr, const Sheet& sheet, const Typefaces& typefaces);

// A PDF written to a stream, one page per sheet, all of the paper's size.
class PdfWriter {
 public:
  // info goes into the PDF's information; without a date, cairo
  // gives the creation date the time of the writing.
  PdfWriter(std::FILE* stream, const Paper& paper, const DocumentInfo& info);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Adds the sheet with count links on it, each to a sheet added before it
  // or to this one. False once a write has failed.
  bool AddSheet(const Sheet& sheet, const Typefaces& typefaces, const SheetLink* links = nullptr,
                size_t count = 0);
  // A bookmark at the end of the PDF's outline: its text (UTF-8)
  // opens sheet (from 1; added already, or added later) at top (in points
  // from the sheet's top edge).
  void AddBookmark(const char* text, int64_t sheet, double top);
  // Writes the rest of the PDF; false when a write failed.
  bool Finish();

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::FILE* stream_;
  bool finished_ = false;
};

// Writes the picture of sheet on paper at dpi dots per inch as a PNG to
// stream; false when a write failed or the picture cannot be made.
bool PngWrite(std::FILE* stream, const Sheet& sheet, const Paper& paper, int dpi,
              const Typefaces& typefaces);
