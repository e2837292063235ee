/*
 * Sets up the process-wide guards, parses the command line and dispatches on its mode. The check,
 * HTML and PDF branches test their operand count and hand the work over, while the manual run
 * leaves the switch and is started, scanned and finished here.
 */
#include "app/quillo.h"

#include <vector>

#include "app/check_run.h"
#include "app/command_line.h"
#include "app/html_run.h"
#include "app/manual_output.h"
#include "app/pdf_run.h"
#include "app/run.h"
#include "app/run_output.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/out_of_memory.h"

int QuilloMain(int argc, char** argv) {
  // Before anything is opened: a closed standard descriptor must not be
  // taken by an output, and a signal from the first moment on must leave
  // nothing of the run's.
  StandardDescriptorsOpen();
  PlatformCatchExits();
  OutOfMemoryStart();
  OutOfMemorySetHandler(RunOutOfMemory);
  RunOutputSet(&ManualOutputOfRun());
  if (argc < 2) UsageExit(0);
  Command command = CommandOf(argc, argv);
  // Set before any run starts, since RunBegin passes it to WarningsStart.
  runContext.quiet = command.quiet;
  const auto count = static_cast<int>(command.operands.size());
  char** operands = command.operands.data();
  switch (command.mode) {
    case Mode::CHECK:
      if (count == 0) UsageError("--check needs a help file");
      CheckHelpFiles(count, operands, command.quiet);
    case Mode::HTML:
      if (count == 0) UsageError("--html needs a page and a help file");
      HtmlRun(command.output, operands[0], count - 1, operands + 1, ProgramDirectory(argv[0]),
              command.language);
    case Mode::PDF: {
      if (count == 0) UsageError("--pdf needs a PDF file and a help file");
      PdfRunSettings settings;
      settings.pdfName = command.output;
      settings.printer = command.printer;
      settings.a4 = command.a4;
      settings.helpName = operands[0];
      // The help file is not a title word: three operands leave two words, starting at operands +
      // 1.
      settings.count = count - 1;
      settings.words = operands + 1;
      settings.programDirectory = ProgramDirectory(argv[0]);
      PdfRun(settings);
    }
    case Mode::RUN:
      break;
  }
  static const char* const TOO_FEW[] = {"no help file given", "no output files given",
                                        "no manual given", "no printer letter given"};
  // The count indexes the message, so TOO_FEW needs an entry for each count below RUN_FILES: two
  // operands give "no manual given".
  if (count < RUN_FILES) UsageError(TOO_FEW[count]);
  StartRun(ProgramDirectory(argv[0]), count, operands);
  ScanHelpFile();
  // Puts the outputs in place, so it must follow the whole scan.
  FinishRun();
  ExitRun();
}
