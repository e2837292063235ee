/*
 * Makes both set-up calls before PrtRun, whose result becomes the exit status.
 */
#include "platform/files.h"
#include "platform/out_of_memory.h"
#include "prt/prt_command.h"

int main(int argc, char** argv) {
  StandardDescriptorsOpen();
  OutOfMemoryStart();
  return PrtRun(argc, argv);
}
