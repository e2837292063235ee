#pragma once

// Work done beside the main thread while it does a share of its own:
// SideWorkStart runs work(context) on a thread of the program's own, and
// SideWorkWait waits until it is done. SideWorkStart is false where no
// thread can be had (one processor; Windows, which runs the program on its
// main thread alone): the caller then does the work itself. One piece of
// side work at a time. One implementation per system (side_work_posix.cc,
// side_work_win.cc).
bool SideWorkStart(void (*work)(void*), void* context);
void SideWorkWait();
