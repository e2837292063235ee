// Writing behind on a POSIX system: one thread of POSIX threads.

#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "platform/large_blocks.h"
#include "platform/worker_thread_posix.h"
#include "platform/write_behind.h"

namespace {

// One block is filled while up to three wait or are being written.
constexpr int BLOCKS = 4;
using Block = unsigned char[WRITE_BEHIND_BLOCK_SIZE];
// The blocks lie in huge pages where the system has them (on a large
// manual about a twentieth less time than in pages of 4 KiB, which the
// main thread and the writer each walk through once a block); here when
// those cannot be had. On page boundaries: the system copies out of a
// block so placed faster.
alignas(4096) Block blocksHere[BLOCKS];
Block* blocks = nullptr;
size_t counts[BLOCKS];

Block* Blocks() {
  if (blocks == nullptr) {
    blocks = static_cast<Block*>(LargeBlockAllocate(sizeof blocksHere));
    if (blocks == nullptr) blocks = blocksHere;
  }
  return blocks;
}

// The blocks handed over and not yet written are the `waiting` ones from
// `oldest` on, in the ring; the one being filled comes after them.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t handedOver = PTHREAD_COND_INITIALIZER;  // or: the thread is to end
pthread_cond_t written = PTHREAD_COND_INITIALIZER;
int oldest = 0;
int waiting = 0;
int filling = 0;
std::FILE* target = nullptr;
bool ending = false;

std::atomic<int> writeError{0};
bool running = false;
pthread_t writer;
// After WriteBehindStop, or when no thread could be started: blocks are
// written as they are handed over.
bool writeAtOnce = false;
bool forkHandlersSet = false;

void Write(std::FILE* stream, const unsigned char* bytes, size_t count) {
  if (writeError.load(std::memory_order_relaxed) != 0) return;
  if (std::fwrite(bytes, 1, count, stream) != count) {
    writeError.store(errno != 0 ? errno : EIO, std::memory_order_relaxed);
  }
}

void* WriterRun(void*) {
  pthread_mutex_lock(&lock);
  for (;;) {
    while (waiting == 0 && !ending) pthread_cond_wait(&handedOver, &lock);
    if (waiting == 0) break;
    const int block = oldest;
    std::FILE* stream = target;
    pthread_mutex_unlock(&lock);
    Write(stream, blocks[block], counts[block]);
    pthread_mutex_lock(&lock);
    oldest = (oldest + 1) % BLOCKS;
    --waiting;
    pthread_cond_signal(&written);
  }
  pthread_mutex_unlock(&lock);
  return nullptr;
}

// A fork (a test's death test) copies no thread: the child writes its
// blocks at once. The parent's writer is idle while the process forks, so
// that the child finds the lock and the streams free.
void ForkPrepare() {
  pthread_mutex_lock(&lock);
  while (waiting > 0) pthread_cond_wait(&written, &lock);
}
void ForkParent() {
  pthread_mutex_unlock(&lock);
}
void ForkChild() {
  pthread_mutex_unlock(&lock);
  running = false;
  ending = false;
}

// False when the thread cannot be had.
bool WriterStart() {
  if (!forkHandlersSet) {
    if (pthread_atfork(ForkPrepare, ForkParent, ForkChild) != 0) return false;
    forkHandlersSet = true;
  }
  running = WorkerThreadStart(&writer, WriterRun);
  return running;
}

// Drains, ends the thread and leaves the blocks empty.
void WriterEnd() {
  if (running) {
    WorkerThreadEnd(writer, &lock, &handedOver, &ending);
    running = false;
  }
  oldest = waiting = filling = 0;
}

}  // namespace

unsigned char* WriteBehindBlock() {
  return Blocks()[filling];
}

unsigned char* WriteBehindHand(std::FILE* stream, unsigned char* block, size_t count) {
  if (count == 0) return block;
  if (!running && (writeAtOnce || !WriterStart())) {
    writeAtOnce = true;
    Write(stream, block, count);
    return block;
  }
  WorkerThreadsFollowMain();
  pthread_mutex_lock(&lock);
  target = stream;
  counts[filling] = count;
  ++waiting;
  pthread_cond_signal(&handedOver);
  while (waiting == BLOCKS) pthread_cond_wait(&written, &lock);
  filling = (filling + 1) % BLOCKS;
  pthread_mutex_unlock(&lock);
  return Blocks()[filling];
}

void WriteBehindDrain() {
  if (!running) return;
  pthread_mutex_lock(&lock);
  while (waiting > 0) pthread_cond_wait(&written, &lock);
  pthread_mutex_unlock(&lock);
}

int WriteBehindError() {
  return writeError.load(std::memory_order_relaxed);
}

void WriteBehindStop() {
  // The block being filled keeps its place: its bytes may still be handed
  // over (at exit), and then go out at once.
  const int keep = filling;
  WriterEnd();
  filling = keep;
  oldest = keep;
  writeAtOnce = true;
}

void WriteBehindReset() {
  WriterEnd();
  writeAtOnce = false;
  writeError.store(0, std::memory_order_relaxed);
}
