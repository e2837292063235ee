#pragma once

// Work done beside the main thread while it does a share of its own:
// SideWorkStart runs work(context) on a thread of the program's own, and
// SideWorkWait waits until every piece started is done. Up to
// SIDE_WORK_MAX pieces run at once, and no more than the processors beside
// the main thread. SideWorkStart is false where no thread can be had (one
// processor; Windows, which runs the program on its main thread alone; all
// the pieces a time taken): the caller then does the work itself. One
// implementation per system (side_work_posix.cc, side_work_win.cc).
constexpr int SIDE_WORK_MAX = 3;
bool SideWorkStart(void (*work)(void*), void* context);
void SideWorkWait();
