#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/mapped_window.h"

namespace {

// The window, for the fault handler: a page of it the file no longer has
// raises SIGBUS when it is read.
const char* volatile windowStart = nullptr;
volatile size_t windowSize = 0;
volatile sig_atomic_t windowCut = 0;

struct sigaction busBefore;
volatile bool busCaught = false;
uintptr_t pageSize = 4096;

// A fault in the window: from its page on, the window becomes zero pages,
// and the reader learns of the cut from MappedWindowCut. Any other fault
// goes as it went before the handler: the action before it is put back,
// and the faulting access raises the signal again.
void OnBusError(int, siginfo_t* info, void*) {
  const auto* at = static_cast<const char*>(info->si_addr);
  const char* start = windowStart;
  const size_t size = windowSize;
  if (start != nullptr && at >= start && at < start + size) {
    const uintptr_t from = reinterpret_cast<uintptr_t>(at) / pageSize * pageSize;
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + size;
    void* zeros = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      windowCut = 1;
      return;
    }
  }
  sigaction(SIGBUS, &busBefore, nullptr);
  busCaught = false;
}

void CatchBusErrors() {
  if (busCaught) return;
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) pageSize = static_cast<uintptr_t>(page);
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  busCaught = sigaction(SIGBUS, &action, &busBefore) == 0;
}

}  // namespace

uint64_t MappedWindowFileSize(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return 0;
  return static_cast<uint64_t>(status.st_size);
}

const char* MappedWindowMove(int fd, uint64_t offset, size_t size, const char* before) {
  CatchBusErrors();
  if (!busCaught) return nullptr;
  windowStart = nullptr;
  windowCut = 0;
  // The new window takes the old one's place.
  void* place = const_cast<char*>(before);
  void* window = mmap(place, size, PROT_READ, MAP_PRIVATE | (place != nullptr ? MAP_FIXED : 0), fd,
                      static_cast<off_t>(offset));
  if (window == MAP_FAILED) {
    if (before != nullptr) munmap(place, size);
    windowSize = 0;
    return nullptr;
  }
  windowSize = size;
  windowStart = static_cast<const char*>(window);
  return static_cast<const char*>(window);
}

void MappedWindowRelease(const char* window, size_t size) {
  if (window == nullptr) return;
  windowStart = nullptr;
  windowSize = 0;
  munmap(const_cast<char*>(window), size);
}

bool MappedWindowCut() {
  return windowCut != 0;
}
