#pragma once

#include <cstddef>
#include <cstdint>

// A window on a regular file, read through a mapping of its pages instead
// of by reads, so that the system need not copy each block of the file into
// the program. One window at a time in the whole program (the help file's
// reader holds it). One implementation per system (mapped_window_posix.cc,
// mapped_window_win.cc); on Windows there is none, and the file is read.

// The size of the file when it is a regular file whose windows can be
// mapped; 0 when it is not (a pipe, a terminal, a device) or they cannot.
uint64_t MappedWindowFileSize(int fd);

// Maps size bytes of the file from offset (a multiple of 65,536), all of
// them inside the file, in place of the window mapped before (null when
// there is none); returns it, or null when it cannot be had, and then the
// window before is gone too.
const char* MappedWindowMove(int fd, uint64_t offset, size_t size, const char* before);

// Gives the window back.
void MappedWindowRelease(const char* window, size_t size);

// True once a page of the window could not be had from its file, which
// has become shorter since it was mapped: the rest of the window then
// reads as zero bytes, and what it holds is not the file's. A new window
// forgets it.
bool MappedWindowCut();
