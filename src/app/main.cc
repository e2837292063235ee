/*
 * Passes the command line to QuilloMain, whose result becomes the exit status.
 */
#include "app/quillo.h"
#include "platform/leak_check.h"

int main(int argc, char** argv) {
  return QuilloMain(argc, argv);
}
