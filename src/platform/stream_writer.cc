#include "platform/stream_writer.h"

#include <cerrno>

#if !defined(_WIN32) && !defined(QUILLO_EXIT_THROWS)
#define QUILLO_WRITER_THREAD 1
#include <pthread.h>
#include <signal.h>
#endif

namespace {

// The first failed write (under the lock where there is a thread).
bool failed = false;
int failedError = 0;

void Record(bool ok, int error) {
  if (!ok && !failed) {
    failed = true;
    failedError = error;
  }
}

#ifdef QUILLO_WRITER_THREAD
// The block in flight; the thread writes it and clears it. Plain POSIX
// objects: they need no destruction at exit, when the thread may still
// wait on them.
struct Pending {
  std::FILE* stream;
  const void* bytes;
  size_t n;
};

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t handed = PTHREAD_COND_INITIALIZER;   // a block is pending
pthread_cond_t written = PTHREAD_COND_INITIALIZER;  // no block is pending
Pending pending = {nullptr, nullptr, 0};
bool started = false;
bool threadless = false;  // the thread could not be made: write at once

void* WriterLoop(void*) {
  pthread_mutex_lock(&lock);
  for (;;) {
    while (pending.bytes == nullptr) pthread_cond_wait(&handed, &lock);
    const Pending block = pending;
    pthread_mutex_unlock(&lock);
    // The stream is written by this thread alone while the block is
    // pending: the others wait before they touch it.
    const bool ok = std::fwrite(block.bytes, 1, block.n, block.stream) == block.n;
    const int error = errno;
    pthread_mutex_lock(&lock);
    Record(ok, error);
    pending = Pending{nullptr, nullptr, 0};
    pthread_cond_broadcast(&written);
  }
  return nullptr;
}

// Starts the thread with the signals blocked that the main thread is to
// handle; a broken pipe and a file grown past its limit stay with the
// write that met them and end the run from there, as they would from the
// main thread.
void Start() {
  started = true;
  sigset_t mask, before;
  sigfillset(&mask);
  sigdelset(&mask, SIGPIPE);
  sigdelset(&mask, SIGXFSZ);
  pthread_sigmask(SIG_SETMASK, &mask, &before);
  pthread_t thread;
  threadless = pthread_create(&thread, nullptr, WriterLoop, nullptr) != 0;
  if (!threadless) pthread_detach(thread);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void WaitWritten() {
  while (pending.bytes != nullptr) pthread_cond_wait(&written, &lock);
}

struct Locked {
  Locked() { pthread_mutex_lock(&lock); }
  ~Locked() { pthread_mutex_unlock(&lock); }
};
#else
struct Locked {
  Locked() {}  // nothing to lock: there is no other thread
};
void WaitWritten() {}
#endif

}  // namespace

void StreamWriterWrite(std::FILE* stream, const void* bytes, size_t n) {
  if (n == 0) return;
  Locked locked;
#ifdef QUILLO_WRITER_THREAD
  if (!started) Start();
  if (!threadless) {
    WaitWritten();
    pending = Pending{stream, bytes, n};
    pthread_cond_signal(&handed);
    return;
  }
#endif
  const bool ok = std::fwrite(bytes, 1, n, stream) == n;
  Record(ok, errno);
}

void StreamWriterDrain() {
  Locked locked;
  WaitWritten();
}

bool StreamWriterFailed(int* error) {
  Locked locked;
  if (failed) *error = failedError;
  return failed;
}

void StreamWriterReset() {
  Locked locked;
  WaitWritten();
  failed = false;
  failedError = 0;
}
