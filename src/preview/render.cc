#include "preview/render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/out_of_memory.h"

// Where a glyph sits in its cell, as fractions of the cell's height: the
// character's em is the cell's height, and its width is stretched or
// narrowed so that its advance fills the cell, as a printer's pitch and
// double width do.
namespace {

constexpr double BASELINE = 0.76;          // from the row's top
constexpr double UNDERLINE_TOP = 0.09;     // below the baseline
constexpr double STRIKEOUT_MIDDLE = 0.27;  // above the baseline
constexpr double LINE_THICKNESS = 0.055;   // underline and strikeout
constexpr double SCRIPT_HEIGHT = 0.65;     // superscript and subscript
constexpr double SUPERSCRIPT_RISE = 0.30;  // the baseline raised
constexpr double SUBSCRIPT_DROP = 0.10;    // the baseline lowered

const char* const DRAFT_FAMILY = "DejaVu Sans Mono";
const char* const DRAFT_PACKAGE = "fonts-dejavu-core";
const char* const QUALITY_FAMILY = "FreeMono";
const char* const QUALITY_PACKAGE = "fonts-freefont-ttf";
// Letter quality prints darker than draft, its dots closer together, but
// FreeMono's strokes are thinner than DejaVu Sans Mono's: its outlines are
// drawn over with a line this wide (in points), which gives a word about
// 15 % more ink than in the draft face (half as much without the line).
constexpr double QUALITY_STROKE = 0.65;
// The LaserJet's Courier.
const char* const LASERJET_FAMILY = "Nimbus Mono PS";
const char* const LASERJET_PACKAGE = "fonts-urw-base35";

// The dot-matrix faces come first, eight of them by quality, weight and
// slant, then the LaserJet's two by weight.
constexpr int DOT_MATRIX_FACES = 8;
constexpr int FACES = DOT_MATRIX_FACES + 2;

int FaceIndex(uint16_t style) {
  if (style & STYLE_LASERJET) return DOT_MATRIX_FACES + (style & STYLE_BOLD ? 1 : 0);
  return (style & STYLE_LETTER_QUALITY ? 4 : 0) + (style & STYLE_BOLD ? 2 : 0) +
         (style & STYLE_ITALIC ? 1 : 0);
}

void FtFaceRelease(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

const cairo_user_data_key_t FT_FACE_KEY = {};

}  // namespace

struct Typefaces::Face {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
  double advance = 0.6;  // the advance of its characters, in ems
  double stroke = 0;     // the width of the line drawn over its outlines
};

struct Typefaces::Faces {
  FT_Library library = nullptr;
  Face face[FACES];
};

Typefaces::Typefaces() : faces_(new Faces) {}

Typefaces::~Typefaces() {
  for (Face& face : faces_->face) {
    // The font face owns the FreeType face from Load on.
    if (face.cairo != nullptr) cairo_font_face_destroy(face.cairo);
  }
  // Cairo keeps its fonts until it is reset; FreeType goes after them.
  cairo_debug_reset_static_data();
  if (faces_->library != nullptr) FT_Done_FreeType(faces_->library);
}

namespace {

// The file of family in the weight and slant; false when fontconfig has
// no such face (it would offer another family or style instead).
bool FontFind(const char* family, bool bold, bool oblique, std::string* file, int* index) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, oblique ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;

  bool found = false;
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) found = true;
  }
  int weight = 0;
  int slant = 0;
  FcChar8* path = nullptr;
  found = found && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
          FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
          FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
          (weight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == oblique;
  if (found) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

std::string FaceName(const char* family, bool bold, bool oblique) {
  std::string name = family;
  if (bold) name += " Bold";
  if (oblique) name += " Oblique";
  return name;
}

}  // namespace

bool Typefaces::Load(PrinterModel model, std::string* error) {
  const FT_Error started = FT_Init_FreeType(&faces_->library);
  if (started == FT_Err_Out_Of_Memory) OutOfMemory();
  if (started != 0) {
    *error = "FreeType cannot be started";
    return false;
  }
  const int count = model == PrinterModel::LASERJET ? FACES : DOT_MATRIX_FACES;
  for (int i = 0; i < count; ++i) {
    const bool laserJet = i >= DOT_MATRIX_FACES;
    const bool quality = !laserJet && (i & 4) != 0;
    const bool bold = laserJet ? i == DOT_MATRIX_FACES + 1 : (i & 2) != 0;
    const bool oblique = !laserJet && (i & 1) != 0;
    const char* family = laserJet ? LASERJET_FAMILY : quality ? QUALITY_FAMILY : DRAFT_FAMILY;
    const char* package = laserJet ? LASERJET_PACKAGE : quality ? QUALITY_PACKAGE : DRAFT_PACKAGE;
    const std::string name = FaceName(family, bold, oblique);
    std::string file;
    int index = 0;
    if (!FontFind(family, bold, oblique, &file, &index)) {
      *error = "the font " + name + " is not installed (Debian package " + package + ")";
      return false;
    }
    Face& face = faces_->face[i];
    const FT_Error opened = FT_New_Face(faces_->library, file.c_str(), index, &face.ft);
    if (opened == FT_Err_Out_Of_Memory) OutOfMemory();
    if (opened != 0) {
      face.ft = nullptr;
      *error = "the font file " + file + " of " + name + " cannot be read";
      return false;
    }
    if (quality) face.stroke = QUALITY_STROKE;
    // Unhinted outlines: every glyph in its exact place at any size.
    face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, FT_LOAD_NO_HINTING);
    cairo_font_face_set_user_data(face.cairo, &FT_FACE_KEY, face.ft, FtFaceRelease);
    const FT_UInt space = FT_Get_Char_Index(face.ft, ' ');
    if (space != 0 && FT_Load_Glyph(face.ft, space, FT_LOAD_NO_SCALE) == 0 &&
        face.ft->units_per_EM > 0) {
      face.advance = static_cast<double>(face.ft->glyph->advance.x) / face.ft->units_per_EM;
    }
  }
  return true;
}

const Typefaces::Face& Typefaces::For(uint16_t style) const {
  return faces_->face[FaceIndex(style)];
}

const Typefaces::Face& Typefaces::DraftFor(uint16_t style) const {
  return faces_->face[FaceIndex(style & ~(STYLE_LETTER_QUALITY | STYLE_LASERJET))];
}

namespace {

// How a cell's glyph is drawn: its face, the font matrix, and where its
// origin lies in the cell.
struct GlyphPlace {
  const Typefaces::Face* face;
  uint32_t glyph;
  double xx;  // the em's width
  double yy;  // the em's height
  double x;
  double y;
};

GlyphPlace PlaceGlyph(const Cell& cell, const Typefaces& typefaces) {
  const Typefaces::Face* face = &typefaces.For(cell.style);
  FT_UInt glyph = FT_Get_Char_Index(face->ft, cell.character);
  if (glyph == 0) {
    face = &typefaces.DraftFor(cell.style);
    glyph = FT_Get_Char_Index(face->ft, cell.character);
  }
  GlyphPlace place{face,        glyph,  cell.width / face->advance,
                   cell.height, cell.x, cell.y + BASELINE * cell.height};
  // Superscript and subscript keep the pitch, as on paper: the glyph is
  // lower, not narrower.
  if (cell.style & (STYLE_SUPERSCRIPT | STYLE_SUBSCRIPT)) {
    place.yy *= SCRIPT_HEIGHT;
    place.y += cell.style & STYLE_SUPERSCRIPT ? -SUPERSCRIPT_RISE * cell.height
                                              : SUBSCRIPT_DROP * cell.height;
  }
  return place;
}

// The glyphs of cells [begin, end), which share face and matrix, with
// their characters as their text, one cluster each.
void GlyphsShow(cairo_t* cr, const std::vector<GlyphPlace>& places, const Sheet& sheet,
                size_t begin, size_t end) {
  const GlyphPlace& first = places[begin];
  cairo_set_font_face(cr, first.face->cairo);
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, first.xx, 0, 0, first.yy, 0, 0);
  cairo_set_font_matrix(cr, &matrix);

  const size_t count = end - begin;
  std::vector<cairo_glyph_t> glyphs(count);
  std::vector<cairo_text_cluster_t> clusters(count);
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const GlyphPlace& place = places[begin + i];
    glyphs[i] = cairo_glyph_t{place.glyph, place.x, place.y};
    char utf8[3];
    const int bytes = Utf8Append(sheet.cells[begin + i].character, utf8);
    text.append(utf8, static_cast<size_t>(bytes));
    clusters[i] = cairo_text_cluster_t{bytes, 1};
  }
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                         static_cast<int>(count), clusters.data(), static_cast<int>(count),
                         static_cast<cairo_text_cluster_flags_t>(0));
  if (first.face->stroke > 0) {
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(count));
    cairo_set_line_width(cr, first.face->stroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

// A line across the cells that have style: underline or strikeout.
// Neighbouring cells on one row get one line, so that no seam shows.
void LinesDraw(cairo_t* cr, const Sheet& sheet, uint16_t style) {
  const std::vector<Cell>& cells = sheet.cells;
  for (size_t i = 0; i < cells.size();) {
    if (!(cells[i].style & style)) {
      ++i;
      continue;
    }
    const Cell& first = cells[i];
    double right = first.x + first.width;
    size_t next = i + 1;
    while (next < cells.size() && (cells[next].style & style) && cells[next].y == first.y &&
           cells[next].height == first.height &&
           std::fabs(cells[next].x - right) < EDGE_TOLERANCE) {
      right = cells[next].x + cells[next].width;
      ++next;
    }
    const double baseline = first.y + BASELINE * first.height;
    const double thickness = LINE_THICKNESS * first.height;
    const double top = style == STYLE_UNDERLINE
                           ? baseline + UNDERLINE_TOP * first.height
                           : baseline - STRIKEOUT_MIDDLE * first.height - thickness / 2;
    cairo_rectangle(cr, first.x, top, right - first.x, thickness);
    i = next;
  }
  cairo_fill(cr);
}

}  // namespace

void SheetDraw(cairo_t* cr, const Sheet& sheet, const Typefaces& typefaces) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  std::vector<GlyphPlace> places;
  places.reserve(sheet.cells.size());
  for (const Cell& cell : sheet.cells) places.push_back(PlaceGlyph(cell, typefaces));
  size_t begin = 0;
  for (size_t i = 1; i <= places.size(); ++i) {
    if (i < places.size() && places[i].face == places[begin].face &&
        places[i].xx == places[begin].xx && places[i].yy == places[begin].yy) {
      continue;
    }
    if (i > begin) GlyphsShow(cr, places, sheet, begin, i);
    begin = i;
  }
  LinesDraw(cr, sheet, STYLE_UNDERLINE);
  LinesDraw(cr, sheet, STYLE_STRIKEOUT);
}

namespace {

// True when status is a success. Out of memory ends the run as any
// allocation that fails does.
bool CairoOk(cairo_status_t status) {
  if (status == CAIRO_STATUS_NO_MEMORY) OutOfMemory();
  return status == CAIRO_STATUS_SUCCESS;
}

cairo_status_t StreamWrite(void* closure, const unsigned char* data, unsigned int length) {
  std::FILE* stream = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, stream) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

PdfWriter::PdfWriter(std::FILE* stream, const Paper& paper, const DocumentInfo& info)
    : surface_(cairo_pdf_surface_create_for_stream(StreamWrite, stream, paper.width, paper.height)),
      cr_(cairo_create(surface_)),
      stream_(stream) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, info.creator.c_str());
  if (!info.date.empty()) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, info.date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, info.date.c_str());
  }
}

PdfWriter::~PdfWriter() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

namespace {

// Where a link or a bookmark leads, as cairo's link attributes give it:
// the sheet, and the view's top-left corner at the sheet's left edge. (The
// programs keep the C locale: the numbers have a decimal point.)
std::string Destination(int64_t sheet, double top) {
  char text[64];
  std::snprintf(text, sizeof text, "page=%lld pos=[0 %.3f]", static_cast<long long>(sheet), top);
  return text;
}

}  // namespace

bool PdfWriter::AddSheet(const Sheet& sheet, const Typefaces& typefaces, const SheetLink* links,
                         size_t count) {
  SheetDraw(cr_, sheet, typefaces);
  for (size_t i = 0; i < count; ++i) {
    const SheetLink& link = links[i];
    char area[128];
    std::snprintf(area, sizeof area, "rect=[%.3f %.3f %.3f %.3f] ", link.x, link.y, link.width,
                  link.height);
    const std::string attributes = area + Destination(link.sheet, link.top);
    // A link of its own leaves the structure element cairo 1.16 makes for
    // it unwritten, and the PDF's cross-reference table names an object
    // that is not there: inside an element of its own, it is written.
    cairo_tag_begin(cr_, "Reference", "");
    cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(cr_, CAIRO_TAG_LINK);
    cairo_tag_end(cr_, "Reference");
  }
  cairo_show_page(cr_);
  return CairoOk(cairo_status(cr_)) && CairoOk(cairo_surface_status(surface_));
}

void PdfWriter::AddBookmark(const char* text, int64_t sheet, double top) {
  cairo_pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, text,
                                Destination(sheet, top).c_str(),
                                static_cast<cairo_pdf_outline_flags_t>(0));
}

bool PdfWriter::Finish() {
  if (!finished_) cairo_surface_finish(surface_);
  finished_ = true;
  return CairoOk(cairo_surface_status(surface_)) && std::fflush(stream_) == 0 &&
         !std::ferror(stream_);
}

bool PngWrite(std::FILE* stream, const Sheet& sheet, const Paper& paper, int dpi,
              const Typefaces& typefaces) {
  const double scale = dpi / 72.0;
  const int width = static_cast<int>(std::lround(paper.width * scale));
  const int height = static_cast<int>(std::lround(paper.height * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  SheetDraw(cr, sheet, typefaces);
  bool written = CairoOk(cairo_status(cr));
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  written = written && CairoOk(cairo_surface_write_to_png_stream(surface, StreamWrite, stream));
  cairo_surface_destroy(surface);
  return written && std::fflush(stream) == 0 && !std::ferror(stream);
}
