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
// The first block of each output is filled here and written when it is
// handed over; only then, for a manual larger than a block, the writer
// starts and takes the ring's blocks, so that a small manual costs no
// memory for them. They lie in huge pages where the system has them (on a
// large manual about a twentieth less time than in pages of 4 KiB, which
// the main thread and the writer each walk through once a block); when
// they cannot be had, or with one processor (where a writer would only
// take turns with the main thread), every block is filled here and written
// at once. On page boundaries: the system copies out of a block so placed
// faster.
alignas(4096) Block blockHere;
Block* blocks = nullptr;
bool blocksTried = false;

Block* Blocks() {
  if (!blocksTried) {
    blocksTried = true;
    if (ProgramProcessors() > 1) {
      blocks = static_cast<Block*>(LargeBlockAllocate(RING_BLOCKS * sizeof(Block)));
    }
  }
  return blocks;
}

BlockRing ring;
std::FILE* streams[RING_BLOCKS];  // each block's, set before it is handed over

std::atomic<int> writeError{0};
// After WriteBehindStop, or once the writer was tried for this output:
// blocks are written as they are handed over.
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
  return ring.running ? blocks[ring.filling] : blockHere;
}

unsigned char* WriteBehindHand(std::FILE* stream, unsigned char* block, size_t count) {
  if (count == 0) return block;
  if (ring.running) {
    streams[ring.filling] = stream;
    return blocks[BlockRingHand(&ring, count)];
  }
  Write(stream, block, count);
  if (writeAtOnce) return block;
  // The output's first block: the writer takes the next ones, where it
  // can be had.
  writeAtOnce = true;
  if (Blocks() == nullptr) return block;
  if (!BlockRingStart(&ring, WriterRun)) {
    LargeBlockFree(blocks, RING_BLOCKS * sizeof(Block));
    blocks = nullptr;
    return block;
  }
  writeAtOnce = false;
  return blocks[ring.filling];
}

void WriteBehindDrain() {
  if (ring.running) BlockRingDrain(&ring);
}

int WriteBehindError() {
  return writeError.load(std::memory_order_relaxed);
}

void WriteBehindStop() {
  // The block being filled stays where it is: its bytes may still be
  // handed over (at exit), and then go out at once.
  BlockRingEnd(&ring);  // drains, ends the thread, empties the ring
  writeAtOnce = true;
}

void WriteBehindReset() {
  BlockRingEnd(&ring);  // drains, ends the thread, empties the blocks
  writeAtOnce = false;
  writeError.store(0, std::memory_order_relaxed);
}
