#include "platform/worker_thread_posix.h"

#include <signal.h>

#include <initializer_list>

bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*)) {
  sigset_t mask, old;
  sigfillset(&mask);
  for (int kept : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&mask, kept);
  }
  pthread_sigmask(SIG_SETMASK, &mask, &old);
  const bool started = pthread_create(thread, nullptr, run, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return started;
}
