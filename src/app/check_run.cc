#include "app/check_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/run.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/warnings.h"
#include "platform/echoed.h"
#include "print/printer.h"

// --check: each help file read to its end as a run would read it, with
// the page composed and dropped; no file is written and no definition
// read. 0: no warnings; 1: warnings; 2: a file could not be read.
void CheckHelpFiles(int count, char** names, bool quiet) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    RunStateReset();
    runContext.checkOnly = true;
    runContext.helpName = names[i];
    if (!runContext.helpFile.Open(runContext.helpName)) {
      std::fprintf(stderr, "quillo: %s: %s\n", ShownName(names[i]).c_str(), std::strerror(errno));
      status = 2;
      continue;
    }
    WarningsStart(runContext.helpName, quiet);
    PageFrameOpenPlain();
    ScanHelpFile();
    WarningsFinish();
    if (!runContext.readFailure.empty()) {
      std::fprintf(stderr, "quillo: %s: %s\n", ShownName(names[i]).c_str(),
                   runContext.readFailure.c_str());
      status = 2;
    } else if (WarningCount() != 0 && status == 0) {
      status = 1;
    }
    PrinterRelease();
  }
  RunStateReset();
  ExitRunStatus(status);
}
