// One header or footer template line of arbitrary bytes, expanded with an
// arbitrary date and time snapshot and page number.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "print/printer.h"
#include "print/template_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 10;  // snapshot (8 bytes), page number (2)
  if (size < kHead) return 0;
  DateTimeSnapshot& t = dateTimeSnapshot;
  t.year = static_cast<uint16_t>(data[0] | data[1] << 8);
  t.month = data[2];
  t.day = data[3];
  t.weekday = data[4];
  t.hour = data[5];
  t.minute = data[6];
  t.second = data[7];
  printerState.pageNumber = static_cast<int16_t>(data[8] | data[9] << 8);
  printerState.output = std::fopen("/dev/null", "wb");
  printerState.isDevice = 0;
  const std::string line(reinterpret_cast<const char*>(data + kHead), size - kHead);
  printerState.linesToGo = 1;
  EmitFieldLine(line.c_str());
  FuzzResetState();
  return 0;
}
