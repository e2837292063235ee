// A whole run on arbitrary help-file bytes: scanner, topic index, include
// file, pages and index pages, or the web page. The first byte picks the
// printer, whether the manual gets printer sequences (a .prn name), and
// whether the run writes the web page (--html) instead.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/quillo.h"
#include "app/run.h"
#include "fuzz_support.h"
#include "platform/exit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setenv("SOURCE_DATE_EPOCH", "699804429", 1);
  const uint8_t choice = size > 0 ? data[0] : 0;
  const std::string dir = FuzzDir();
  const std::string help = dir + "/input.hlp";
  const std::string include = dir + "/out.h";
  const std::string manual = dir + ((choice & 1) ? "/out.prn" : "/out.doc");
  FuzzWriteFile(help, data, size);
  std::vector<std::string> args = {
      "quillo", help, include, manual, (choice & 2) ? "E" : (choice & 4) ? "H" : "I",
      "FUZZ",   "RUN"};
  if (choice & 8) args.push_back("~hh~MMMM ~####~ ~@");
  if (choice & 16) args = {"quillo", "--html", dir + "/out.html", help, "FUZZ", "\x02RUN\xCD"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  try {
    QuilloMain(static_cast<int>(args.size()), argv.data());
  } catch (const PlatformExitSignal&) {
  }
  FuzzResetState();
  return 0;
}
