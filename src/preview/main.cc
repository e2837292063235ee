/*
 * Makes two set-up calls, runs PreviewMain and passes its result to PlatformExit.
 */
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/leak_check.h"
#include "platform/out_of_memory.h"
#include "preview/preview_command.h"

int main(int argc, char** argv) {
  StandardDescriptorsOpen();
  OutOfMemoryStart();
  PlatformExit(PreviewMain(argc, argv));
}
