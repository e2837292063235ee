/*
 * Hands the command line to PrtRun, whose result becomes the exit status.
 */
#include "prt/prt_command.h"

int main(int argc, char** argv) {
  return PrtRun(argc, argv);
}
