#pragma once

#include <cstddef>
#include <cstdio>

// Writes blocks of bytes to a stream on a thread of its own, so that the
// next block is filled while the last one is written. One block is in
// flight at a time: handing over the next waits until the last is written.
// Where there are no threads to spare (Windows, fuzz builds) a block is
// written at once.
//
// Every exit drains it first (PlatformExit), so that no block is lost and
// no stream is closed while a block is being written to it.

// Hands n bytes for stream over; they must stay untouched until the next
// StreamWriterWrite or StreamWriterDrain returns.
void StreamWriterWrite(std::FILE* stream, const void* bytes, size_t n);

// Waits until every block handed over is written.
void StreamWriterDrain();

// True once a write has failed; *error gets its errno. Cleared by
// StreamWriterReset.
bool StreamWriterFailed(int* error);

// Drains and forgets a failure (a new output).
void StreamWriterReset();
