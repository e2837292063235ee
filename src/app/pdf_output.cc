#include "app/pdf_output.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "app/run_state.h"
#include "platform/cp437.h"
#include "print/output.h"
#include "print/printer.h"

namespace {

// The rows a page's header takes, as its printing writes them: a line end
// after each of its lines but the one that makes it its full size, which
// it is padded to when it has fewer lines.
int HeaderRows() {
  return std::max(printerState.headerCount, printerState.headerSize) - 1;
}

// The row of the first body line on the page being printed: behind the
// header and the blank lines of the top gap.
int BodyTop() {
  return HeaderRows() + std::max(printerState.topGap - 1, 0);
}

// The row of body line `line`, the first body line at bodyTop.
size_t BodyRow(int bodyTop, int16_t line) {
  const int row = bodyTop + line;
  return row < 0 ? 0 : static_cast<size_t>(row);
}

}  // namespace

std::string BookmarkText(const TopicRecord& record) {
  size_t begin = 0;
  size_t end = record.nameLength;
  while (begin < end && record.name[begin] == ' ') ++begin;
  while (end > begin && record.name[end - 1] == ' ') --end;
  std::string text;
  Cp437AppendUtf8(record.name + begin, end - begin, &text);
  if (!text.empty()) text += ' ';
  size_t digits = 0;
  while (digits < record.numberLength && record.number[digits] == ' ') ++digits;
  text += '(';
  text.append(record.number + digits, record.numberLength - digits);
  text += ')';
  return text;
}

PdfOutput::PdfOutput(PdfDocument* document, const Paper& paper, PrinterModel model,
                     const PrinterDefinition* definition, const std::string& name)
    : document_(document),
      name_(name),
      sequences_(definition != nullptr),
      reader_(definition != nullptr ? CodeReader(nullptr, 0, definition) : CodeReader(nullptr, 0)),
      sink_([this](const Sheet& sheet) { return SheetDone(sheet); }),
      printer_(paper, model, sink_, &summary_) {}

void PdfOutput::SinkSet() {
  OutputSinkSet(OutputSink{Take, this, sequences_});
}

void PdfOutput::TitlePlaced(uint32_t topic, const TopicRecord& record, int64_t page, int16_t line) {
  marks_.push_back(Mark{page, line, topic, true, BookmarkText(record)});
}

void PdfOutput::IndexRowPlaced(uint32_t topic, int64_t page, int16_t line) {
  marks_.push_back(Mark{page, line, topic, false, std::string()});
}

void PdfOutput::Take(void* context, const unsigned char* bytes, size_t count) {
  auto* output = static_cast<PdfOutput*>(context);
  // Each piece ends with a page's form feed, after which no code goes on.
  output->reader_.Feed(bytes, count);
  for (;;) {
    const Code code = output->reader_.Next();
    if (code.kind == CodeKind::END) break;
    // Printer control writes no NUL outside a sequence.
    if (code.kind == CodeKind::STRAY_NUL) continue;
    output->printer_.Take(code);
  }
}

bool PdfOutput::SheetDone(const Sheet& sheet) {
  const int64_t number = summary_.sheets;
  const std::vector<double>& tops = sheet.rowTops;
  const int bodyTop = BodyTop();
  const auto TopOf = [&](int16_t line) {
    const size_t row = BodyRow(bodyTop, line);
    return row < tops.size() ? tops[row] : tops.back();
  };
  links_.clear();
  // Where each row's text begins and ends (blanks left out), for the
  // index rows' links.
  std::vector<std::pair<double, double>> extents;
  for (const Mark& mark : marks_) {
    if (mark.page != number) continue;
    const double top = TopOf(mark.line);
    if (mark.title) {
      if (titles_.size() <= mark.topic) titles_.resize(mark.topic + 1, Place{0, 0});
      titles_[mark.topic] = Place{number, top};
      document_->AddBookmark(mark.text.c_str(), number, top);
      continue;
    }
    if (!indexMarked_) {
      indexMarked_ = true;
      document_->AddBookmark("Index", number, 0);
    }
    if (mark.topic >= titles_.size() || titles_[mark.topic].sheet == 0) continue;
    if (extents.empty()) {
      extents.assign(tops.size(), {std::numeric_limits<double>::max(), 0});
      for (const Cell& cell : sheet.cells) {
        if (cell.character == ' ') continue;
        const auto after = std::upper_bound(tops.begin(), tops.end(), cell.y + EDGE_TOLERANCE);
        if (after == tops.begin()) continue;
        auto& extent = extents[static_cast<size_t>(after - tops.begin() - 1)];
        extent.first = std::min(extent.first, cell.x);
        extent.second = std::max(extent.second, cell.x + cell.width);
      }
    }
    const size_t row = BodyRow(bodyTop, mark.line);
    if (row >= extents.size() || extents[row].first >= extents[row].second) continue;
    const Place& title = titles_[mark.topic];
    links_.push_back(SheetLink{extents[row].first, top, extents[row].second - extents[row].first,
                               CHARACTER_HEIGHT, title.sheet, title.top});
  }
  marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                              [&](const Mark& mark) { return mark.page <= number; }),
               marks_.end());
  if (!document_->AddSheet(sheet, links_.data(), links_.size())) {
    FileErrorExit("Error writing", name_, errno);
  }
  return true;
}
