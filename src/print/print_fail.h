#pragma once

#include <cstddef>

// Printer control's one way out after a failure.

// Reports message in the form of the C library's perror (message, ": ",
// the text of the current errno, new line) on stderr and ends the process
// with status.
[[noreturn]] void PrinterFailWithError(const char* message, int status);

// Status of a run ended by printer control for an unreadable definition or
// an output that cannot be opened (memory that runs out ends the run as
// anywhere else, platform/out_of_memory.h).
constexpr int PRINTER_EXIT_STATUS = 255;
// Status of a run ended by a failed write to the manual.
constexpr int PRINTER_WRITE_STATUS = 1;

// Allocation that never returns null: without memory the run ends
// (OutOfMemory: "Out of memory", status 255).
void* PrinterAllocZero(size_t size);
void* PrinterRealloc(void* block, size_t size);
