#pragma once

#include <cstdint>
#include <string>

// The names of the pictures that quillo-preview --png writes, one a page:
// "page-001.png", "page-002.png", ..., "page-1000.png".

// The name of page's picture (from 1) in directory.
std::string PreviewPngName(const std::string& directory, int64_t page);

// The page whose picture PreviewPngName calls fileName (a name without its
// directory), or 0 when it names no page's picture: "page-0007.png",
// "page-7.png", "page-000.png" and "Page-007.png" are not such names.
int64_t PngNamePage(const std::string& fileName);
