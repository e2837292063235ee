/*
 * Brings a failed C++ new and direct callers to one exit, where a handler that is set runs before
 * the default message.
 */
#include "platform/out_of_memory.h"

#include <cstdio>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/exit.h"

namespace {

OutOfMemoryHandler handler = nullptr;

void OnNewFailed() {
  OutOfMemory();
}

}  // namespace

void OutOfMemoryStart() {
  std::set_new_handler(OnNewFailed);
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

OutOfMemoryHandler OutOfMemorySetHandler(OutOfMemoryHandler newHandler) {
  const OutOfMemoryHandler before = handler;
  handler = newHandler;
  return before;
}

void OutOfMemory() {
  // A handler that returned would fall through to the message and status 255.
  if (handler != nullptr) handler();
  std::fputs("Out of memory\n", stderr);
  PlatformExit(255);
}
