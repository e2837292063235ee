#include "platform/exit.h"
#include "platform/files.h"
#include "platform/out_of_memory.h"
#include "preview/preview_command.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few hundred bytes while it reads its configuration
// files; the leak check of the sanitizer build leaves that library alone,
// and says nothing of it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
  StandardDescriptorsOpen();
  OutOfMemoryStart();
  PlatformExit(PreviewMain(argc, argv));
}
