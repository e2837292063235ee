#pragma once

#include <cstdio>

// The files a run has made itself: the new files it writes its outputs to
// beside them, until they take the outputs' names. A run that fails
// (PlatformExit with a status other than 0) or is ended by a signal removes
// them, so that it leaves no half-written output behind. What existed
// before the run (a device, a fifo, the target of a symbolic link) is never
// recorded, so never removed.

// Records name, made by this run; stream points at the owner's handle of
// it, which the removal closes first (and sets to null) when it is still
// open. At most CREATED_FILES_MAX files are kept.
void CreatedFileRecord(const char* name, std::FILE** stream);

// The owner of stream is going away: the file stays recorded, but the
// removal no longer looks at its handle.
void CreatedFileDetach(std::FILE** stream);

// Closes the recorded files that are still open and removes them all; the
// record is empty afterwards. Called on the way out of a failed run.
void CreatedFilesRemove();

// Removes the recorded files without closing anything: async-signal-safe,
// for the signal handlers.
void CreatedFilesUnlink();

// Forgets the file recorded under name (it has been put in place, or taken
// away); the others stay recorded.
void CreatedFileForget(const char* name);

// Empties the record without touching the files (a run that has finished,
// or the state reset of tests and in-process runs).
void CreatedFilesForget();

constexpr int CREATED_FILES_MAX = 4;
