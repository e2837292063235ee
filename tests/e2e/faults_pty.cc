// Signals that end a run of quillo on a pseudo-terminal: whichever way the
// process dies, the terminal must be left as it was found, and the process
// must end by the signal itself (so that its parent sees what happened).
//
// quillo reads its help file from a FIFO, so the test decides when the
// scan is under way: a first topic is written and the FIFO kept open, and
// quillo waits for more lines while the signal arrives.
//
//   quillo_faults_pty QUILLO CASE
//
// CASE is sigint (kill), ctrl_c (the interrupt key typed on the terminal),
// ctrl_backslash (the quit key), sighup, sigusr1 (a terminating signal
// nobody expects), closed_pipe (the manual is a FIFO whose reader goes
// away, so the last write raises SIGPIPE) or closed_pipe_ignored (the same
// with SIGPIPE ignored by the parent: the write fails and is reported).
//
// Exits 0 when the case passes, 1 with a message when it fails.

#include <dirent.h>
#include <limits.h>

#include "pty_session.h"

namespace {

// True when process pid holds a descriptor open on path.
bool HoldsOpen(pid_t pid, const std::string& path) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = opendir(dir.c_str());
  if (fds == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(fds)) {
    char target[PATH_MAX];
    const std::string link = dir + "/" + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && path == std::string(target, static_cast<size_t>(n))) found = true;
  }
  closedir(fds);
  return found;
}

void ExpectSignalled(int status, int signal, const PtySession& run) {
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) {
    Fail(Describe(status) + ", expected to be killed by " + strsignal(signal) +
         "; the terminal showed: " + run.screen());
  }
}

// A signal while quillo waits for the next help line, in the middle of a
// topic: sent with kill, or raised by a key typed on the terminal.
void SignalDuringScan(const std::string& quillo, const std::string& dir, int signal, char key) {
  PtySession run(quillo);
  const std::string fifo = StartOnFifo(run, dir);
  const int help = OpenFifoWriter(fifo);
  WriteAll(help, "*B1,One\ntext of the first topic\n");
  WaitTaken(run.pid(), help);  // quillo has read the lines and waits for more
  if (key != 0) {
    run.Type(std::string(1, key));
  } else {
    kill(run.pid(), signal);
  }
  const int status = run.Wait();
  if (help >= 0) close(help);
  ExpectSignalled(status, signal, run);
  run.ExpectRestored(std::string("after ") + strsignal(signal));
}

// The manual goes to a FIFO whose reader leaves before quillo writes to it:
// the write at the end of the run raises SIGPIPE, which ends the process;
// when SIGPIPE is ignored, the write fails and the run says so.
void ClosedPipe(const std::string& quillo, const std::string& dir, bool ignorePipe) {
  const std::string help = dir + "/help.fifo";
  const std::string manual = dir + "/man.fifo";
  mkfifo(help.c_str(), 0600);
  mkfifo(manual.c_str(), 0600);
  // A reader is there when quillo opens the manual, so its open returns.
  int reader = open(manual.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) {
    Fail("cannot open the manual FIFO");
    return;
  }
  PtySession run(quillo);
  StartOptions options;
  options.manual = "man.fifo";
  options.ignorePipe = ignorePipe;
  run.Start(dir, "help.fifo", options);
  if (!run.WaitNonCanonical()) Fail("the terminal was not switched");
  const int writer = OpenFifoWriter(help);
  WriteAll(writer, "*B1,One\ntext\n*E\n");
  bool opened = false;
  for (int i = 0; i < 500 && !(opened = HoldsOpen(run.pid(), manual)); ++i) Pause(10);
  if (!opened) Fail("quillo never opened the manual FIFO");
  close(reader);
  if (writer >= 0) close(writer);  // the end of the help file: quillo finishes
  const int status = run.Wait();
  if (!ignorePipe) {
    ExpectSignalled(status, SIGPIPE, run);
    run.ExpectRestored("after SIGPIPE");
    return;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) Fail(Describe(status) + ", expected 1");
  if (run.screen().find("Error writing man.fifo: Broken pipe\r\n") == std::string::npos) {
    Fail("no write error reported; the terminal showed: " + run.screen());
  }
  run.ExpectRestored("after the failed write");
}

// The key that the terminal turns into a signal (VINTR, VQUIT), as the pty
// has it.
char SignalKey(const std::string& quillo, int index) {
  PtySession probe(quillo);
  return static_cast<char>(probe.original().c_cc[index]);
}

}  // namespace

int main(int argc, char** argv) {
  return PtyTestMain(
      argc, argv,
      {{"sigint", [](auto& q, auto& d) { SignalDuringScan(q, d, SIGINT, 0); }},
       {"ctrl_c", [](auto& q, auto& d) { SignalDuringScan(q, d, SIGINT, SignalKey(q, VINTR)); }},
       {"ctrl_backslash",
        [](auto& q, auto& d) { SignalDuringScan(q, d, SIGQUIT, SignalKey(q, VQUIT)); }},
       {"sighup", [](auto& q, auto& d) { SignalDuringScan(q, d, SIGHUP, 0); }},
       {"sigusr1", [](auto& q, auto& d) { SignalDuringScan(q, d, SIGUSR1, 0); }},
       {"closed_pipe", [](auto& q, auto& d) { ClosedPipe(q, d, false); }},
       {"closed_pipe_ignored", [](auto& q, auto& d) { ClosedPipe(q, d, true); }}});
}
