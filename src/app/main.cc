/*
 * Hands the arguments to QuilloMain, whose result becomes the exit status.
 */
#include "app/command_line.h"

int main(int argc, char** argv) {
  return QuilloMain(argc, argv);
}
