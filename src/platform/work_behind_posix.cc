// Work behind on a POSIX system: one thread of POSIX threads, handed the
// blocks through a ring (worker_thread_posix.h).

#include <pthread.h>

#include "platform/work_behind.h"
#include "platform/worker_thread_posix.h"

namespace {

using Block = unsigned char[WORK_BEHIND_BLOCK_SIZE];
alignas(64) Block blocks[RING_BLOCKS];
BlockRing ring;
void (*blockWork)(const unsigned char*, size_t) = nullptr;

void WorkOn(int place, size_t count) {
  blockWork(blocks[place], count);
}

void* WorkerRun(void*) {
  BlockRingRun(&ring, WorkOn);
  return nullptr;
}

}  // namespace

unsigned char* WorkBehindBegin(void (*work)(const unsigned char*, size_t)) {
  if (ring.running || ProgramProcessors() < 3) return nullptr;
  blockWork = work;
  return BlockRingStart(&ring, WorkerRun) ? blocks[ring.filling] : nullptr;
}

unsigned char* WorkBehindHand(unsigned char* block, size_t count) {
  if (!ring.running || count == 0) return block;
  return blocks[BlockRingHand(&ring, count)];
}

void WorkBehindEnd() {
  BlockRingEnd(&ring);
}
