#pragma once

#include <pthread.h>

// Threads of the program's own, for work beside the main thread: writing
// the manual behind it (a block ring), parts of a long index sort (side
// work). Each has a small stack of a fixed size; a fork copies none of
// them, and the child's rings are idle, with locks of their own.

// Starts a worker. It takes none of the signals the program handles: those
// go to the main thread. Signals its own work raises (a fault; a broken
// pipe or a file too large on a write) end the process from there, as they
// would from the main thread. It keeps off the processor the main thread
// runs on (see WorkerThreadsFollowMain). run is given argument. False
// when it cannot be started.
bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*), void* argument = nullptr);

// The number of processors the program may run on; 1 where the system
// does not say.
int ProgramProcessors();

// Waits for a worker that ends of itself.
void WorkerThreadJoin(pthread_t thread);

// For the main thread, each time it hands a worker work: when it has moved
// to another processor since the last call, the workers move off it.
// Left to itself, the system wakes a worker on the processor of the thread
// that woke it, where the two then take turns: on a large manual that cost
// a tenth of the run. Where the program has one processor, or the system
// says nothing of them, the workers go where the system puts them.
void WorkerThreadsFollowMain();

// A ring of blocks that the main thread fills and hands to a worker, which
// works through them in the order they were handed over: one is filled
// while up to three wait or are being worked on (the writer behind). The blocks themselves are the
// user's; the ring counts them by their places, 0 to RING_BLOCKS - 1.
constexpr int RING_BLOCKS = 4;
struct BlockRing {
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t handedOver = PTHREAD_COND_INITIALIZER;  // or: the worker is to end
  pthread_cond_t done = PTHREAD_COND_INITIALIZER;
  // The blocks handed over and not yet done are the `waiting` ones from
  // `oldest` on; the one being filled comes after them.
  size_t counts[RING_BLOCKS] = {};
  int oldest = 0;
  int waiting = 0;
  int filling = 0;
  bool ending = false;
  bool running = false;  // the worker is
  pthread_t worker{};
};

// The worker's loop: work(place, count) for each block handed over, in
// turn, until the ring is ended and none waits.
void BlockRingRun(BlockRing* ring, void (*work)(int place, size_t count));

// Starts the ring's worker on run (which calls BlockRingRun), the ring
// empty; false when it cannot be started. A fork (a test's death test) copies no thread: the
// worker is idle while the process forks, and the child has none (it may
// start one again).
bool BlockRingStart(BlockRing* ring, void* (*run)(void*));

// Hands over the block being filled, count bytes of it; returns the place
// of the block to fill next, as soon as it is free.
int BlockRingHand(BlockRing* ring, size_t count);

// Waits until every block handed over is done.
void BlockRingDrain(BlockRing* ring);

// Drains the ring and ends its worker; the ring is empty then.
void BlockRingEnd(BlockRing* ring);
