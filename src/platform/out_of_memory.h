#pragma once

// Running out of memory ends the run, wherever it happens: an allocation
// of the standard containers and strings (through the C++ new handler), of
// the tables (large_blocks.h), or one of the program's own whose result is
// checked. Each comes to OutOfMemory, which calls the handler the program
// has set; without one, "Out of memory" on standard error and status 255.
// A handler ends the process (PlatformExit, so that the run's own files go
// and the terminal is put back); it never returns.

// Installs OutOfMemory as the new handler and has the threads share the
// C library's one heap (on glibc each thread that allocates would
// otherwise reserve one of its own, 64 MiB of address space apiece): the
// program's memory then hardly depends on the processor count. At the
// start of each program.
void OutOfMemoryStart();

// Sets the handler; returns the one before (null: the default).
using OutOfMemoryHandler = void (*)();
OutOfMemoryHandler OutOfMemorySetHandler(OutOfMemoryHandler handler);

[[noreturn]] void OutOfMemory();
