#pragma once

// The one way the program ends. Every exit path of the documenter and of
// printer control comes here, so that the terminal is put back and the
// streams are flushed whichever way the run stops; a failed run (a status
// other than 0) first removes the files it made (created_files.h).
//
// In a fuzz build (QUILLO_EXIT_THROWS) the process must survive: the call
// throws PlatformExitSignal instead, and the fuzz target catches it.

struct PlatformExitSignal {
  int status;
};

[[noreturn]] void PlatformExit(int status);

// Registers the hook that restores the terminal. It runs at every normal
// exit (atexit) and from the handlers of the signals that end a process
// (on POSIX systems interrupt, termination, hang-up, quit, abort, a broken pipe,
// timers and user signals; on Windows Ctrl-C, Ctrl-Break and termination;
// those the parent ignores stay ignored), which then re-raise their signal. Only one hook is kept;
// registering again replaces it. A null hook removes it.
void PlatformSetRestoreHook(void (*hook)());

// Installs, once, the exit handler and the handlers of the ending signals
// that run the restore hook and remove the files the run made
// (created_files.h). Registering a hook or opening a file to replace does
// it (file_replacement.h).
void PlatformCatchExits();

// Runs the restore hook now, if there is one (idempotent hooks only).
void PlatformRunRestoreHook();

// Holds the ending signals back (on POSIX systems; nothing on Windows)
// until the matching release, which lets those that came meanwhile end the
// process: around making a file and recording it for removal, and around
// putting complete outputs in place, so that a signal finds either none of
// it done or all of it. Calls nest.
void PlatformHoldEndingSignals();
void PlatformReleaseEndingSignals();
