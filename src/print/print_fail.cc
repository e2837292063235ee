/*
 * Ends the run on a failure, and wraps the C allocator so that callers need no null check.
 */
#include "print/print_fail.h"

#include <cstdio>
#include <cstdlib>

#include "platform/exit.h"
#include "platform/out_of_memory.h"

void PrinterFailWithError(const char* message, int status) {
  std::perror(message);
  PlatformExit(status);
}

namespace {
void* Checked(void* block) {
  if (block == nullptr) OutOfMemory();
  return block;
}
}  // namespace

void* PrinterAllocZero(size_t size) {
  // Size 0 asks for one byte, as null could otherwise mean success.
  return Checked(std::calloc(1, size == 0 ? 1 : size));
}
void* PrinterRealloc(void* block, size_t size) {
  return Checked(std::realloc(block, size == 0 ? 1 : size));
}
