#include <pthread.h>

#include "platform/side_work.h"
#include "platform/worker_thread_posix.h"

namespace {

void (*sideWork)(void*) = nullptr;
void* sideContext = nullptr;
pthread_t side;
// WorkerThreadEnd's: the thread ends when its work is done, waiting on
// nothing.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
bool ending = false;
bool running = false;

void* SideRun(void*) {
  sideWork(sideContext);
  return nullptr;
}

}  // namespace

bool SideWorkStart(void (*work)(void*), void* context) {
  if (running || ProgramProcessors() < 2) return false;
  sideWork = work;
  sideContext = context;
  running = WorkerThreadStart(&side, SideRun);
  return running;
}

void SideWorkWait() {
  if (!running) return;
  WorkerThreadEnd(side, &lock, &wake, &ending);
  running = false;
}
