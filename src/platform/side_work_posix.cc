/*
 * Keeps the started pieces in the first running slots of a fixed array; no lock guards that count,
 * so one thread must make all calls.
 */
#include <pthread.h>

#include "platform/side_work.h"
#include "platform/worker_thread_posix.h"

namespace {

struct Piece {
  void (*work)(void*);
  void* context;
  pthread_t thread;
};
Piece pieces[SIDE_WORK_MAX];
int running = 0;

void* SideRun(void* piece) {
  const auto* p = static_cast<const Piece*>(piece);
  p->work(p->context);
  return nullptr;
}

}  // namespace

bool SideWorkStart(void (*work)(void*), void* context) {
  // With three processors two pieces fit beside the main thread; a third call gives false.
  if (running == SIDE_WORK_MAX || running + 1 >= ProgramProcessors()) return false;
  Piece& piece = pieces[running];
  piece.work = work;
  piece.context = context;
  if (!WorkerThreadStart(&piece.thread, SideRun, &piece)) return false;
  ++running;
  return true;
}

void SideWorkWait() {
  // Each thread ends when its work is done.
  for (; running > 0; --running) WorkerThreadJoin(pieces[running - 1].thread);
}
