#include "platform/out_of_memory.h"
#include "prt/prt_command.h"

int main(int argc, char** argv) {
  OutOfMemoryStart();
  return PrtRun(argc, argv);
}
