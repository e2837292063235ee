#pragma once

// For the sanitizer build, included once in the main.cc of each program
// that may load fontconfig (quillo for --pdf, quillo-preview): fontconfig
// loses a few hundred bytes while it reads its configuration files, and
// the leak check leaves that library alone and says nothing of it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
