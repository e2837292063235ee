#pragma once

#include <pthread.h>

// Threads of the program's own, for work beside the main thread: writing
// the manual behind it, mapping the help file's windows ahead of it.

// Starts a worker. It takes none of the signals the program handles: those
// go to the main thread. Signals its own work raises (a fault; a broken
// pipe or a file too large on a write) end the process from there, as they
// would from the main thread. It keeps off the processor the main thread
// runs on (see WorkerThreadsFollowMain). False when it cannot be started.
bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*));

// The number of processors the program may run on; 1 where the system
// does not say.
int ProgramProcessors();

// Waits for a worker that ends of itself.
void WorkerThreadJoin(pthread_t thread);

// Ends a worker that waits on wake, under lock, until *ending is true: sets
// it, wakes the worker, and waits for it to end (WorkerThreadJoin); *ending
// is false again then.
void WorkerThreadEnd(pthread_t thread, pthread_mutex_t* lock, pthread_cond_t* wake, bool* ending);

// For the main thread, each time it hands a worker work: when it has moved
// to another processor since the last call, the workers move off it.
// Left to itself, the system wakes a worker on the processor of the thread
// that woke it, where the two then take turns: on a large manual that cost
// a tenth of the run. Where the program has one processor, or the system
// says nothing of them, the workers go where the system puts them.
void WorkerThreadsFollowMain();
