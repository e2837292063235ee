// An arbitrary printer definition file loaded, then arbitrary control codes
// and body text sent through it to a printer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "platform/exit.h"
#include "print/device_output.h"
#include "print/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A 1500-byte input gives 1100 definition bytes and 400 of text; up to 1100 bytes, the text is
  // empty.
  const size_t definitionSize = size < 1100 ? size : 1100;
  const std::string path = FuzzDir() + "/fuzz.prt";
  FuzzWriteFile(path, data, definitionSize);
  try {
    PrinterLoad(4, 2, 10.0, 7.5, path.c_str());
    if (PrinterOpen(10, 6, (FuzzDir() + "/out.prn").c_str()) == 0) {
      PrinterSetLayout('L', 5);
      const std::string text(reinterpret_cast<const char*>(data + definitionSize),
                             size - definitionSize);
      for (char c : text) SendControl(static_cast<uint8_t>(c));
      // c_str() ends these lines at the first NUL, while the loop above sends every byte, NULs
      // included.
      AreaAddLine(AREA_BODY, text.c_str());
      AreaAddLineCentred(AREA_FOOTER, text.c_str());
      PrinterClose();
      PrinterRelease();
    }
  } catch (const PlatformExitSignal&) {
  }
  // Reached after an exit signal too, so a stream left open is closed before the next input.
  FuzzResetState();
  return 0;
}
