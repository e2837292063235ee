// Writing behind on Windows: no second thread; a block is written when it
// is handed over.

#include <cerrno>

#include "platform/write_behind.h"

namespace {

unsigned char block[WRITE_BEHIND_BLOCK_SIZE];
int writeError = 0;

}  // namespace

unsigned char* WriteBehindBlock() {
  return block;
}

unsigned char* WriteBehindHand(std::FILE* stream, unsigned char* bytes, size_t count) {
  if (count != 0 && writeError == 0 && std::fwrite(bytes, 1, count, stream) != count) {
    writeError = errno != 0 ? errno : EIO;
  }
  return bytes;
}

void WriteBehindDrain() {}

int WriteBehindError() {
  return writeError;
}

void WriteBehindStop() {}

void WriteBehindReset() {
  writeError = 0;
}
