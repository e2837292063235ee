#pragma once

#include <cstddef>
#include <cstdint>

// Windows on a regular file, read one after another through mappings of
// its pages instead of by reads, so that the system need not copy each
// block of the file into the program. A thread of their own maps each
// window a little before it is read, with its pages found at once, so that
// the reader does not stop at each page for the system to find it. One file's
// windows at a time in the whole program (the help file's reader has
// them). One implementation per system (mapped_window_posix.cc,
// mapped_window_win.cc); on Windows there is none, and the file is read.

// The size of the file when it is a regular file whose windows can be
// mapped; 0 when it is not (a pipe, a terminal, a device) or they cannot.
uint64_t MappedWindowFileSize(int fd);

// Begins count windows on the file: window k holds size bytes from
// k * stride on (stride a multiple of 65,536), all of them inside the file.
// False when they cannot be had.
bool MappedWindowsBegin(int fd, uint64_t count, size_t stride, size_t size);

// The next window, the first after MappedWindowsBegin; the one before it
// is given back. Null when it cannot be had, and then none is left.
const char* MappedWindowNext();

// Gives back every window.
void MappedWindowsEnd();

// True once a page of a window could not be had from its file, which has
// become shorter since the windows began: the rest of that window then
// reads as zero bytes, and what it holds is not the file's.
bool MappedWindowCut();
