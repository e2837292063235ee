#include "platform/worker_thread_posix.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/side_work.h"

namespace {

// The workers running: at most the writer and the pieces of side work.
constexpr int MOST_WORKERS = 1 + SIDE_WORK_MAX;
pthread_t workers[MOST_WORKERS];
int workerCount = 0;

// A worker's stack: what the writer's and the sort's calls need, with room
// to spare. Fixed and small, so that the program's memory does not depend
// on the system's default (often 8 MiB, which a limit on the address space
// counts whether or not it is touched).
constexpr size_t WORKER_STACK_BYTES = size_t{256} << 10;

// The rings with a worker, for the fork handlers: at most the writer's.
constexpr int MOST_RINGS = 1;
BlockRing* rings[MOST_RINGS];
int ringCount = 0;

// A fork (a test's death test) copies no thread. Before it, each ring's
// worker is let finish what it was handed, and its lock is held, so that
// the child's copy of the ring is whole; the child then has no worker, and
// its rings get new locks and conditions of their own.
void ForkPrepare() {
  for (int i = 0; i < ringCount; ++i) {
    BlockRing* ring = rings[i];
    pthread_mutex_lock(&ring->lock);
    while (ring->waiting > 0) pthread_cond_wait(&ring->done, &ring->lock);
  }
}
void ForkParent() {
  for (int i = ringCount - 1; i >= 0; --i) pthread_mutex_unlock(&rings[i]->lock);
}
void ForkChild() {
  for (int i = 0; i < ringCount; ++i) {
    BlockRing* ring = rings[i];
    pthread_mutex_init(&ring->lock, nullptr);
    pthread_cond_init(&ring->handedOver, nullptr);
    pthread_cond_init(&ring->done, nullptr);
    ring->running = false;
    ring->ending = false;
  }
  ringCount = 0;
  workerCount = 0;
}
bool forkHandlersSet = false;

#if defined(__linux__)
// The processors the workers may take: the program's own, but for the one
// the main thread runs on (mainCpu).
cpu_set_t programCpus;
bool cpusKept = false;
int mainCpu = -1;

void KeepOffMain(pthread_t thread) {
  // With processors 0 to 3 and the main thread on 2, the worker may run on 0, 1 and 3.
  cpu_set_t cpus = programCpus;
  CPU_CLR(mainCpu, &cpus);
  // A set the system refuses changes nothing.
  pthread_setaffinity_np(thread, sizeof cpus, &cpus);
}

void CpusStart(pthread_t thread) {
  // The count already includes the new worker, so 1 means the first: the program's set is read
  // afresh and the main thread's place forgotten. With a single processor no worker is moved.
  if (workerCount == 1) {
    cpusKept = pthread_getaffinity_np(pthread_self(), sizeof programCpus, &programCpus) == 0 &&
               CPU_COUNT(&programCpus) > 1;
    mainCpu = -1;
  }
  if (!cpusKept) return;
  if (mainCpu < 0) {
    WorkerThreadsFollowMain();
  } else {
    KeepOffMain(thread);
  }
}
#else
void CpusStart(pthread_t) {}
#endif

}  // namespace

bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*), void* argument) {
  if (workerCount == MOST_WORKERS) return false;
  if (!forkHandlersSet) {
    if (pthread_atfork(ForkPrepare, ForkParent, ForkChild) != 0) return false;
    forkHandlersSet = true;
  }
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool sized = pthread_attr_setstacksize(&attributes, WORKER_STACK_BYTES) == 0;
  sigset_t mask, old;
  sigfillset(&mask);
  for (int kept : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&mask, kept);
  }
  pthread_sigmask(SIG_SETMASK, &mask, &old);
  // A thread that cannot be had (nor its stack) leaves its work to the
  // caller.
  const bool started = sized && pthread_create(thread, &attributes, run, argument) == 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  workers[workerCount++] = *thread;
  CpusStart(*thread);
  return true;
}

int ProgramProcessors() {
#if defined(__linux__)
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return CPU_COUNT(&cpus);
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 1 ? static_cast<int>(online) : 1;
}

void WorkerThreadJoin(pthread_t thread) {
  pthread_join(thread, nullptr);
  for (int i = 0; i < workerCount; ++i) {
    if (pthread_equal(workers[i], thread)) {
      // The last entry fills the gap; the order of the table has no meaning.
      workers[i] = workers[--workerCount];
      break;
    }
  }
}

void WorkerThreadsFollowMain() {
#if defined(__linux__)
  if (!cpusKept || workerCount == 0) return;
  const int cpu = sched_getcpu();
  // Nothing is done while the main thread stays where it was, which keeps a call for each block
  // cheap.
  if (cpu < 0 || cpu == mainCpu || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &programCpus)) return;
  mainCpu = cpu;
  for (int i = 0; i < workerCount; ++i) KeepOffMain(workers[i]);
#endif
}

namespace {

void RingForget(BlockRing* ring) {
  for (int i = 0; i < ringCount; ++i) {
    if (rings[i] == ring) {
      rings[i] = rings[--ringCount];
      return;
    }
  }
}

}  // namespace

void BlockRingRun(BlockRing* ring, void (*work)(int place, size_t count)) {
  pthread_mutex_lock(&ring->lock);
  for (;;) {
    while (ring->waiting == 0 && !ring->ending) pthread_cond_wait(&ring->handedOver, &ring->lock);
    // Tested before ending counts: the loop is left only when no block is waiting.
    if (ring->waiting == 0) break;
    const int place = ring->oldest;
    pthread_mutex_unlock(&ring->lock);
    // Worked on without the lock, so that filling goes on; the block still counts as waiting,
    // which keeps its place from being refilled.
    work(place, ring->counts[place]);
    pthread_mutex_lock(&ring->lock);
    ring->oldest = (ring->oldest + 1) % RING_BLOCKS;
    --ring->waiting;
    pthread_cond_signal(&ring->done);
  }
  pthread_mutex_unlock(&ring->lock);
}

bool BlockRingStart(BlockRing* ring, void* (*run)(void*)) {
  if (ring->running || ringCount == MOST_RINGS) return false;
  ring->running = WorkerThreadStart(&ring->worker, run);
  if (ring->running) rings[ringCount++] = ring;
  return ring->running;
}

int BlockRingHand(BlockRing* ring, size_t count) {
  WorkerThreadsFollowMain();
  pthread_mutex_lock(&ring->lock);
  ring->counts[ring->filling] = count;
  ++ring->waiting;
  pthread_cond_signal(&ring->handedOver);
  while (ring->waiting == RING_BLOCKS) pthread_cond_wait(&ring->done, &ring->lock);
  // The place to fill is always (oldest + waiting) % RING_BLOCKS: in a ring of three, oldest 2
  // with two waiting gives 1. A full ring would make that the oldest block itself, hence the wait
  // before.
  ring->filling = (ring->filling + 1) % RING_BLOCKS;
  const int next = ring->filling;
  pthread_mutex_unlock(&ring->lock);
  return next;
}

void BlockRingDrain(BlockRing* ring) {
  pthread_mutex_lock(&ring->lock);
  while (ring->waiting > 0) pthread_cond_wait(&ring->done, &ring->lock);
  pthread_mutex_unlock(&ring->lock);
}

void BlockRingEnd(BlockRing* ring) {
  if (ring->running) {
    // The worker works through every block handed over before it ends.
    pthread_mutex_lock(&ring->lock);
    ring->ending = true;
    pthread_cond_signal(&ring->handedOver);
    pthread_mutex_unlock(&ring->lock);
    WorkerThreadJoin(ring->worker);
    ring->ending = false;
    ring->running = false;
    RingForget(ring);
  }
  ring->oldest = ring->waiting = ring->filling = 0;
}
