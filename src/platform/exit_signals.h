#pragma once

// The platform's own part of the exit layer (exit_posix.cc, exit_win.cc).

// Catches the signals that end a process and still have their default
// action: the handler runs the restore hook (PlatformRunRestoreHook), then
// lets the signal end the process as it would have. A signal the parent
// ignores stays ignored.
void PlatformCatchEndingSignals();
