#pragma once

#include <pthread.h>

// A thread of the program's own, for work beside the main thread (writing
// the manual behind it, mapping the help file's windows ahead of it). It
// takes none of the signals the program handles: those go to the main
// thread. Signals its own work raises (a fault; a broken pipe or a file too
// large on a write) end the process from there, as they would from the
// main thread. False when it cannot be started.
bool WorkerThreadStart(pthread_t* thread, void* (*run)(void*));
