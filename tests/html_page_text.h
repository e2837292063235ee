#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "web/html_page.h"

// The page as HtmlPage::Write writes it, read back from a temporary file.
inline std::string HtmlPageText(const HtmlPage& page, const std::vector<uint32_t>& order) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "(no temporary file)";
  std::string text;
  if (page.Write(file, order)) {
    std::rewind(file);
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  }
  std::fclose(file);
  return text;
}
