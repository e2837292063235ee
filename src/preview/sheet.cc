#include "preview/sheet.h"

#include <cmath>

#include "platform/cp437.h"

namespace {

// A printer's tab stops: every 8 columns of the pitch, from the paper's
// first column.
constexpr int TAB_COLUMNS = 8;

// The style bit that an entry switches; 0 for the settings.
uint16_t EntryStyle(int entry) {
  switch (entry) {
    case ENTRY_SUPERSCRIPT:
      return STYLE_SUPERSCRIPT;
    case ENTRY_LETTER_QUALITY:
      return STYLE_LETTER_QUALITY;
    case ENTRY_UNDERLINE:
      return STYLE_UNDERLINE;
    case ENTRY_BOLD:
      return STYLE_BOLD;
    case ENTRY_DOUBLE_WIDTH:
      return STYLE_DOUBLE_WIDTH;
    case ENTRY_STRIKEOUT:
      return STYLE_STRIKEOUT;
    case ENTRY_ITALIC:
      return STYLE_ITALIC;
    case ENTRY_SUBSCRIPT:
      return STYLE_SUBSCRIPT;
    default:
      return 0;
  }
}

}  // namespace

PrinterModel PrinterModelOf(const PrinterDefinition* definition) {
  return definition != nullptr && DefinitionIsPcl(*definition) ? PrinterModel::LASERJET
                                                               : PrinterModel::DOT_MATRIX;
}

SheetPrinter::SheetPrinter(const Paper& paper, PrinterModel model, const SheetSink& sink,
                           SheetSummary* summary)
    : paper_(paper), laserJet_(model == PrinterModel::LASERJET), sink_(sink), summary_(summary) {
  sheet_.rowTops.push_back(SHEET_MARGIN);
}

bool SheetPrinter::Take(const Code& code) {
  switch (code.kind) {
    case CodeKind::CHARACTER:
      Print(code.byte);
      break;
    case CodeKind::CARRIAGE_RETURN:
      column_ = 0;
      break;
    case CodeKind::LINE_FEED:
      column_ = 0;
      row_ += 72.0 / lpi_;
      sheet_.rowTops.push_back(SHEET_MARGIN + row_);
      break;
    case CodeKind::FORM_FEED:
      return EndSheet();
    case CodeKind::TAB:
      Tab();
      break;
    case CodeKind::SWITCH:
      Switch(code.entry, code.on);
      break;
    case CodeKind::STRAY_NUL:
    case CodeKind::END:
      break;
  }
  return true;
}

bool SheetPrinter::Finish() {
  return !printedSinceFeed_ || EndSheet();
}

void SheetPrinter::Print(uint8_t byte) {
  printedSinceFeed_ = true;
  const double width = (style_ & STYLE_DOUBLE_WIDTH ? 144.0 : 72.0) / cpi_;
  const uint16_t style = laserJet_ ? style_ | STYLE_LASERJET : style_;
  const Cell cell{SHEET_MARGIN + column_, SHEET_MARGIN + row_,  width,
                  CHARACTER_HEIGHT,       Cp437ToUnicode(byte), style};
  column_ += width;
  // A row fits when its line spacing does. The tolerance keeps a cell
  // that ends on the edge, whatever the sum of the widths before it
  // rounded to.
  if (cell.y + 72.0 / lpi_ > paper_.height + EDGE_TOLERANCE) {
    // One count per row, however many of its characters it held.
    if (!rowCut_ || cutRowY_ != cell.y) ++summary_->cutRows;
    rowCut_ = true;
    cutRowY_ = cell.y;
    return;
  }
  if (cell.x + cell.width > paper_.width + EDGE_TOLERANCE) {
    ++summary_->cutCharacters;
    return;
  }
  sheet_.cells.push_back(cell);
}

// To the next tab stop, even from one: the columns are those of the
// pitch, whether double width is on or not.
void SheetPrinter::Tab() {
  const double stop = TAB_COLUMNS * 72.0 / cpi_;
  column_ = (std::floor((column_ + EDGE_TOLERANCE) / stop) + 1) * stop;
}

void SheetPrinter::Switch(int entry, bool on) {
  if (laserJet_ && LaserJetSwitch(entry, on)) return;
  const uint16_t bit = EntryStyle(entry);
  if (bit != 0) {
    style_ = on ? style_ | bit : style_ & ~bit;
    return;
  }
  switch (entry) {
    case ENTRY_INITIALISE:
      style_ = 0;
      cpi_ = 10;
      lpi_ = 6;
      break;
    case ENTRY_LPI6:
      if (on) lpi_ = 6;
      break;
    case ENTRY_LPI8:
      if (on) lpi_ = 8;
      break;
    case ENTRY_CPI10:
      if (on) cpi_ = 10;
      break;
    // Switching 12 or 17 characters per inch off goes back to 10.
    case ENTRY_CPI12:
      cpi_ = on ? 12 : 10;
      break;
    case ENTRY_CPI17:
      cpi_ = on ? (laserJet_ ? 16.66 : 17) : 10;
      break;
    default:
      break;
  }
}

// The LaserJet's superscript and subscript are half-line moves, up and
// down, at full size; its built-in fonts print italic upright, in one
// quality. False for the entries it switches as the other printers do.
bool SheetPrinter::LaserJetSwitch(int entry, bool on) {
  const double halfLine = 36.0 / lpi_;
  switch (entry) {
    case ENTRY_SUPERSCRIPT:
      row_ += on ? -halfLine : halfLine;
      return true;
    case ENTRY_SUBSCRIPT:
      row_ += on ? halfLine : -halfLine;
      return true;
    case ENTRY_ITALIC:
    case ENTRY_LETTER_QUALITY:
      return true;
    default:
      return false;
  }
}

bool SheetPrinter::EndSheet() {
  ++summary_->sheets;
  const bool go = sink_(sheet_);
  sheet_.cells.clear();
  sheet_.rowTops.assign(1, SHEET_MARGIN);
  column_ = 0;
  row_ = 0;
  rowCut_ = false;
  printedSinceFeed_ = false;
  return go;
}

SheetSummary SheetsCompose(CodeReader* reader, const Paper& paper, PrinterModel model,
                           const SheetSink& sink) {
  SheetSummary summary;
  SheetPrinter printer(paper, model, sink, &summary);
  bool go = true;
  for (;;) {
    const Code code = reader->Next();
    if (code.kind == CodeKind::END) break;
    if (code.kind == CodeKind::STRAY_NUL) {
      summary.strayNul = true;
      summary.strayNulOffset = reader->Position() - 1;
      break;
    }
    if (code.kind == CodeKind::FORM_FEED) ++summary.formFeeds;
    go = printer.Take(code);
    if (!go) break;
  }
  if (go && !summary.strayNul) go = printer.Finish();
  summary.skippedCommands = reader->SkippedCommands();
  summary.stopped = !go;
  return summary;
}
