/*
 * Passes one function and its context to a thread through two globals, set before the thread is
 * created and left alone until SideWorkWait has joined it, since a second start is refused
 * meanwhile.
 */
#include <pthread.h>

#include "platform/side_work.h"
#include "platform/worker_thread_posix.h"

namespace {

void (*sideWork)(void*) = nullptr;
void* sideContext = nullptr;
pthread_t side;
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
  WorkerThreadJoin(side);  // the thread ends when its work is done
  running = false;
}
