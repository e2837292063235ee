#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/mapped_window.h"
#include "platform/worker_thread_posix.h"

namespace {

// The windows take turns in PLACES places of one area: window k lies in
// place k % PLACES. While the reader has window k, the mapper may map the
// windows up to k + PLACES - 1 in the others.
constexpr uint64_t PLACES = 3;

int fileFd = -1;
uint64_t windowCount = 0;
size_t windowStride = 0;
size_t windowSize = 0;
size_t placeSize = 0;  // windowSize in whole pages

// The area, for the fault handler too: a page of a window that the file no
// longer has raises SIGBUS when it is read.
char* volatile area = nullptr;
volatile size_t areaSize = 0;
volatile sig_atomic_t windowCut = 0;

struct sigaction busBefore;
volatile bool busCaught = false;
uintptr_t pageSize = 4096;

// The reader has given back the windows before `released`; the mapper has
// mapped those before `mapped` (placeMapped: whether it could); `taken` is
// the number the reader has had.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t placeFreed = PTHREAD_COND_INITIALIZER;  // or: the mapper is to end
pthread_cond_t windowMapped = PTHREAD_COND_INITIALIZER;
uint64_t released = 0;
uint64_t mapped = 0;
uint64_t taken = 0;
bool placeMapped[PLACES];
bool ending = false;
bool running = false;
pthread_t mapper;
bool forkHandlersSet = false;

// A fault in a window: from its page on, the window's place becomes zero
// pages, and the reader learns of the cut from MappedWindowCut. Any other
// fault goes as it went before the handler: the action before it is put
// back, and the faulting access raises the signal again.
void OnBusError(int, siginfo_t* info, void*) {
  const auto* at = static_cast<const char*>(info->si_addr);
  const char* start = area;
  const size_t size = areaSize;
  if (start != nullptr && at >= start && at < start + size) {
    const uintptr_t from = reinterpret_cast<uintptr_t>(at) / pageSize * pageSize;
    const size_t place = static_cast<size_t>(at - start) / placeSize;
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + (place + 1) * placeSize;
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
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  busCaught = sigaction(SIGBUS, &action, &busBefore) == 0;
}

char* PlaceOf(uint64_t window) {
  return area + static_cast<size_t>(window % PLACES) * placeSize;
}

// Maps the window in its place in one call, which also gives back the
// window that was there, its pages found at once.
bool MapWindow(uint64_t window) {
  void* at = mmap(PlaceOf(window), windowSize, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE,
                  fileFd, static_cast<off_t>(window * windowStride));
  return at != MAP_FAILED;
}

void* MapperRun(void*) {
  pthread_mutex_lock(&lock);
  for (;;) {
    while (!ending && (mapped == windowCount || mapped >= released + PLACES)) {
      pthread_cond_wait(&placeFreed, &lock);
    }
    if (ending) break;
    const uint64_t window = mapped;
    pthread_mutex_unlock(&lock);
    const bool ok = MapWindow(window);
    pthread_mutex_lock(&lock);
    placeMapped[window % PLACES] = ok;
    mapped = window + 1;
    pthread_cond_signal(&windowMapped);
  }
  pthread_mutex_unlock(&lock);
  return nullptr;
}

// A fork (a test's death test) copies no thread: the child maps each
// window itself when it reads it.
void ForkPrepare() {
  pthread_mutex_lock(&lock);
}
void ForkParent() {
  pthread_mutex_unlock(&lock);
}
void ForkChild() {
  pthread_mutex_unlock(&lock);
  running = false;
  ending = false;
}

// Without the thread, the reader maps each window itself. So it does with
// fewer than three processors: the mapper would take turns with the writer
// on the one the main thread leaves them, and a window mapped late stops
// the reader (on two processors, the runs took a fifth longer).
void MapperStart() {
  if (ProgramProcessors() < 3) return;
  if (!forkHandlersSet) {
    if (pthread_atfork(ForkPrepare, ForkParent, ForkChild) != 0) return;
    forkHandlersSet = true;
  }
  running = WorkerThreadStart(&mapper, MapperRun);
}

}  // namespace

uint64_t MappedWindowFileSize(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return 0;
  return static_cast<uint64_t>(status.st_size);
}

bool MappedWindowsBegin(int fd, uint64_t count, size_t stride, size_t size) {
  MappedWindowsEnd();
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) pageSize = static_cast<uintptr_t>(page);
  CatchBusErrors();
  if (!busCaught || count == 0) return false;
  placeSize = (size + pageSize - 1) / pageSize * pageSize;
  // The places are held for the windows from the start; each window's
  // mapping takes the pages of its place.
  void* places = mmap(nullptr, placeSize * PLACES, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (places == MAP_FAILED) return false;
  fileFd = fd;
  windowCount = count;
  windowStride = stride;
  windowSize = size;
  windowCut = 0;
  released = mapped = taken = 0;
  areaSize = placeSize * PLACES;
  area = static_cast<char*>(places);
  MapperStart();
  return true;
}

const char* MappedWindowNext() {
  if (area == nullptr || taken == windowCount) return nullptr;
  const uint64_t window = taken++;
  bool ok;
  if (running) {
    WorkerThreadsFollowMain();
    pthread_mutex_lock(&lock);
    released = window;
    pthread_cond_signal(&placeFreed);
    while (mapped <= window) pthread_cond_wait(&windowMapped, &lock);
    ok = placeMapped[window % PLACES];
    pthread_mutex_unlock(&lock);
  } else {
    ok = MapWindow(window);
  }
  if (!ok) {
    MappedWindowsEnd();
    return nullptr;
  }
  return PlaceOf(window);
}

void MappedWindowsEnd() {
  if (running) {
    WorkerThreadEnd(mapper, &lock, &placeFreed, &ending);
    running = false;
  }
  if (area != nullptr) {
    char* places = area;
    area = nullptr;
    areaSize = 0;
    munmap(places, placeSize * PLACES);
  }
  windowCount = 0;
}

bool MappedWindowCut() {
  return windowCut != 0;
}
