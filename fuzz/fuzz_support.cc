/*
 * Gives fuzz targets a scratch directory and input files, and clears global state between inputs;
 * a setup or write failure aborts the process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/run.h"
#include "app/run_state.h"
#include "print/printer.h"

const std::string& FuzzDir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/quillo-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    if (mkdtemp(&pattern[0]) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

void FuzzResetState() {
  RunStateReset();
  // Closed before the pointer is cleared, or each input could leak a stream.
  if (printerState.output != nullptr) std::fclose(printerState.output);
  printerState.output = nullptr;
  PrinterStateReset();
}
