#pragma once

#include <string>

// The names of the pictures that quillo-preview --png writes, one a page:
// "page-001.png", "page-002.png", ..., "page-1000.png".

// The name of page's picture (from 1) in directory.
std::string PreviewPngName(const std::string& directory, long page);
