// Reads keystrokes through the Windows console services and reports them,
// for console_keys.py, which types into it on a pseudo-terminal under Wine:
//   quillo_win_keys COUNT    prints READY once the console is started, then
//                            KEY=XXXX (the code in hex) for each of COUNT keys
//   quillo_win_keys none     prints WAITING=n KEY=XXXX from one KeyWaiting
//                            and one KeyRead, for standard input that is not
//                            a console: both must return at once
//
// KeyRead is called without asking KeyWaiting first: Wine's console takes
// in what is typed on its terminal only while a read waits for it, so a
// poll never sees a key there.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  ConsoleStart();
  if (std::strcmp(argv[1], "none") == 0) {
    const bool waiting = KeyWaiting();
    std::printf("WAITING=%d KEY=%04X\n", waiting ? 1 : 0, KeyRead());
    return 0;
  }
  std::printf("READY\n");
  for (int count = std::atoi(argv[1]); count > 0; --count) {
    std::printf("KEY=%04X\n", KeyRead());
  }
  return 0;
}
