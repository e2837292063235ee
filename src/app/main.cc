#include "app/quillo.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, which the drawing of --pdf loads, loses a few hundred bytes
// while it reads its configuration files; the leak check of the sanitizer
// build leaves that library alone, and says nothing of it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
  return QuilloMain(argc, argv);
}
