#pragma once

#include <cstddef>

// Large blocks of memory for tables that grow with the help file: zeroed,
// and on Linux taken from the system in huge pages where it has them, so
// that filling a block costs a handful of page faults instead of one for
// every 4 KiB. One implementation per system (large_blocks_posix.cc,
// large_blocks_win.cc).

// A zeroed block of size bytes; null when no memory is left.
void* LargeBlockAllocate(size_t size);

// Gives back a block that LargeBlockAllocate returned for size bytes.
void LargeBlockFree(void* block, size_t size);
