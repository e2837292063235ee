#include "platform/worker_thread_posix.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

// The workers running: at most the writer, the mapper and side work.
constexpr int MOST_WORKERS = 3;
pthread_t workers[MOST_WORKERS];
int workerCount = 0;
bool forkHandlerSet = false;

// A fork (a test's death test) copies no thread: the child has no worker.
void ForkChild() {
  workerCount = 0;
}

#if defined(__linux__)
// The processors the workers may take: the program's own, but for the one
// the main thread runs on (mainCpu).
cpu_set_t programCpus;
bool cpusKept = false;
int mainCpu = -1;

void KeepOffMain(pthread_t thread) {
  cpu_set_t cpus = programCpus;
  CPU_CLR(mainCpu, &cpus);
  // A set the system refuses changes nothing.
  pthread_setaffinity_np(thread, sizeof cpus, &cpus);
}

void CpusStart(pthread_t thread) {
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

bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*)) {
  if (workerCount == MOST_WORKERS) return false;
  if (!forkHandlerSet) {
    if (pthread_atfork(nullptr, nullptr, ForkChild) != 0) return false;
    forkHandlerSet = true;
  }
  sigset_t mask, old;
  sigfillset(&mask);
  for (int kept : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&mask, kept);
  }
  pthread_sigmask(SIG_SETMASK, &mask, &old);
  const bool started = pthread_create(thread, nullptr, run, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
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
      workers[i] = workers[--workerCount];
      break;
    }
  }
}

void WorkerThreadEnd(pthread_t thread, pthread_mutex_t* lock, pthread_cond_t* wake, bool* ending) {
  pthread_mutex_lock(lock);
  *ending = true;
  pthread_cond_signal(wake);
  pthread_mutex_unlock(lock);
  WorkerThreadJoin(thread);
  *ending = false;
}

void WorkerThreadsFollowMain() {
#if defined(__linux__)
  if (!cpusKept || workerCount == 0) return;
  const int cpu = sched_getcpu();
  if (cpu < 0 || cpu == mainCpu || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &programCpus)) return;
  mainCpu = cpu;
  for (int i = 0; i < workerCount; ++i) KeepOffMain(workers[i]);
#endif
}

namespace {

// The rings with a worker, for the fork handlers: at most the writer's.
constexpr int MOST_RINGS = 1;
BlockRing* rings[MOST_RINGS];
int ringCount = 0;
bool ringForkHandlersSet = false;

void RingsForkPrepare() {
  for (int i = 0; i < ringCount; ++i) {
    BlockRing* ring = rings[i];
    pthread_mutex_lock(&ring->lock);
    while (ring->waiting > 0) pthread_cond_wait(&ring->done, &ring->lock);
  }
}
void RingsForkParent() {
  for (int i = ringCount - 1; i >= 0; --i) pthread_mutex_unlock(&rings[i]->lock);
}
void RingsForkChild() {
  for (int i = ringCount - 1; i >= 0; --i) {
    pthread_mutex_unlock(&rings[i]->lock);
    rings[i]->running = false;
    rings[i]->ending = false;
  }
  ringCount = 0;
}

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
    if (ring->waiting == 0) break;
    const int place = ring->oldest;
    pthread_mutex_unlock(&ring->lock);
    work(place, ring->counts[place]);
    pthread_mutex_lock(&ring->lock);
    ring->oldest = (ring->oldest + 1) % RING_BLOCKS;
    --ring->waiting;
    pthread_cond_signal(&ring->done);
  }
  pthread_mutex_unlock(&ring->lock);
}

bool BlockRingStart(BlockRing* ring, void* (*run)(void*)) {
  if (!ringForkHandlersSet) {
    if (pthread_atfork(RingsForkPrepare, RingsForkParent, RingsForkChild) != 0) return false;
    ringForkHandlersSet = true;
  }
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
    WorkerThreadEnd(ring->worker, &ring->lock, &ring->handedOver, &ring->ending);
    ring->running = false;
    RingForget(ring);
  }
  ring->oldest = ring->waiting = ring->filling = 0;
}
