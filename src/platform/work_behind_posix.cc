// Work behind on a POSIX system: one thread of POSIX threads.

#include <pthread.h>

#include "platform/work_behind.h"
#include "platform/worker_thread_posix.h"

namespace {

// One block is filled while up to three wait or are being worked on.
constexpr int BLOCKS = 4;
using Block = unsigned char[WORK_BEHIND_BLOCK_SIZE];
alignas(64) Block blocks[BLOCKS];
size_t counts[BLOCKS];

// The blocks handed over and not yet done are the `waiting` ones from
// `oldest` on, in the ring; the one being filled comes after them.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t handedOver = PTHREAD_COND_INITIALIZER;  // or: the thread is to end
pthread_cond_t done = PTHREAD_COND_INITIALIZER;
int oldest = 0;
int waiting = 0;
int filling = 0;
bool ending = false;
bool running = false;
void (*blockWork)(const unsigned char*, size_t) = nullptr;
pthread_t worker;
bool forkHandlersSet = false;

void* WorkerRun(void*) {
  pthread_mutex_lock(&lock);
  for (;;) {
    while (waiting == 0 && !ending) pthread_cond_wait(&handedOver, &lock);
    if (waiting == 0) break;
    const int block = oldest;
    pthread_mutex_unlock(&lock);
    blockWork(blocks[block], counts[block]);
    pthread_mutex_lock(&lock);
    oldest = (oldest + 1) % BLOCKS;
    --waiting;
    pthread_cond_signal(&done);
  }
  pthread_mutex_unlock(&lock);
  return nullptr;
}

// A fork (a test's death test) copies no thread: the worker is idle while
// the process forks, and the child has none (it begins the work again).
void ForkPrepare() {
  pthread_mutex_lock(&lock);
  while (waiting > 0) pthread_cond_wait(&done, &lock);
}
void ForkParent() {
  pthread_mutex_unlock(&lock);
}
void ForkChild() {
  pthread_mutex_unlock(&lock);
  running = false;
  ending = false;
}

}  // namespace

unsigned char* WorkBehindBegin(void (*work)(const unsigned char*, size_t)) {
  if (running || ProgramProcessors() < 3) return nullptr;
  if (!forkHandlersSet) {
    if (pthread_atfork(ForkPrepare, ForkParent, ForkChild) != 0) return nullptr;
    forkHandlersSet = true;
  }
  blockWork = work;
  oldest = waiting = filling = 0;
  running = WorkerThreadStart(&worker, WorkerRun);
  return running ? blocks[filling] : nullptr;
}

unsigned char* WorkBehindHand(unsigned char* block, size_t count) {
  if (!running || count == 0) return block;
  WorkerThreadsFollowMain();
  pthread_mutex_lock(&lock);
  counts[filling] = count;
  ++waiting;
  pthread_cond_signal(&handedOver);
  while (waiting == BLOCKS) pthread_cond_wait(&done, &lock);
  filling = (filling + 1) % BLOCKS;
  pthread_mutex_unlock(&lock);
  return blocks[filling];
}

void WorkBehindEnd() {
  if (!running) return;
  // The thread works through every block handed over before it ends.
  WorkerThreadEnd(worker, &lock, &handedOver, &ending);
  running = false;
  oldest = waiting = filling = 0;
}
