// Writing behind on a POSIX system: one thread of POSIX threads, handed the
// blocks through a ring (worker_thread_posix.h).

#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "platform/large_blocks.h"
#include "platform/worker_thread_posix.h"
#include "platform/write_behind.h"

namespace {

using Block = unsigned char[WRITE_BEHIND_BLOCK_SIZE];
// The blocks lie in huge pages where the system has them (on a large
// manual about a twentieth less time than in pages of 4 KiB, which the
// main thread and the writer each walk through once a block); here when
// those cannot be had. On page boundaries: the system copies out of a
// block so placed faster.
alignas(4096) Block blocksHere[RING_BLOCKS];
Block* blocks = nullptr;

Block* Blocks() {
  if (blocks == nullptr) {
    blocks = static_cast<Block*>(LargeBlockAllocate(sizeof blocksHere));
    if (blocks == nullptr) blocks = blocksHere;
  }
  return blocks;
}

BlockRing ring;
std::FILE* streams[RING_BLOCKS];  // each block's, set before it is handed over

std::atomic<int> writeError{0};
// After WriteBehindStop, or when no thread could be started: blocks are
// written as they are handed over.
bool writeAtOnce = false;

void Write(std::FILE* stream, const unsigned char* bytes, size_t count) {
  if (writeError.load(std::memory_order_relaxed) != 0) return;
  if (std::fwrite(bytes, 1, count, stream) != count) {
    writeError.store(errno != 0 ? errno : EIO, std::memory_order_relaxed);
  }
}

void WriteBlock(int place, size_t count) {
  Write(streams[place], blocks[place], count);
}

void* WriterRun(void*) {
  BlockRingRun(&ring, WriteBlock);
  return nullptr;
}

}  // namespace

unsigned char* WriteBehindBlock() {
  return Blocks()[ring.filling];
}

unsigned char* WriteBehindHand(std::FILE* stream, unsigned char* block, size_t count) {
  if (count == 0) return block;
  if (!ring.running && (writeAtOnce || !BlockRingStart(&ring, WriterRun))) {
    writeAtOnce = true;
    Write(stream, block, count);
    return block;
  }
  streams[ring.filling] = stream;
  return Blocks()[BlockRingHand(&ring, count)];
}

void WriteBehindDrain() {
  if (ring.running) BlockRingDrain(&ring);
}

int WriteBehindError() {
  return writeError.load(std::memory_order_relaxed);
}

void WriteBehindStop() {
  // The block being filled keeps its place: its bytes may still be handed
  // over (at exit), and then go out at once.
  const int keep = ring.filling;
  BlockRingEnd(&ring);  // drains, ends the thread, empties the blocks
  ring.filling = keep;
  ring.oldest = keep;
  writeAtOnce = true;
}

void WriteBehindReset() {
  BlockRingEnd(&ring);  // drains, ends the thread, empties the blocks
  writeAtOnce = false;
  writeError.store(0, std::memory_order_relaxed);
}
