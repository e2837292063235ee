// Job control on a pseudo-terminal: quillo runs as a shell with job control
// runs a job (see StartOptions::jobControl). A stop puts the terminal back;
// continued in the foreground, quillo switches it to single keys again and
// Esc still ends the run; continued in the background, it leaves the
// terminal alone and reads no key. quillo reads its help file from a FIFO,
// so the test decides when the scan is under way.
//
//   quillo_jobs_pty QUILLO CASE
//
// Exits 0 when the case passes, 1 with a message when it fails.

#include "pty_session.h"

namespace {

void Expect(const std::string& answer, const std::string& expected, const PtySession& run) {
  if (answer != expected) {
    Fail("quillo " + answer + ", expected " + expected + "; the terminal showed: " + run.screen());
  }
}

// Single keys without echo, signal keys kept.
void ExpectKeySettings(PtySession& run, const std::string& when) {
  const tcflag_t flags = run.Settings().c_lflag;
  if ((flags & (ICANON | ECHO)) != 0 || (flags & ISIG) == 0) {
    Fail("terminal not switched " + when + ": lflag " + std::to_string(flags));
  }
}

void ExpectIds(const std::string& dir, const std::string& expected) {
  const std::string ids = ReadFile(dir + "/ids.h");
  if (ids != expected) Fail("include file holds: " + ids);
}

// quillo under a session leader, its help FIFO open and its first topic
// begun; returns the FIFO's writing end.
int StartJob(PtySession& run, const std::string& dir, bool ignoreStop = false) {
  StartOptions options;
  options.jobControl = true;
  options.ignoreStop = ignoreStop;
  const std::string fifo = StartOnFifo(run, dir, options);
  const int help = OpenFifoWriter(fifo);
  WriteAll(help, "*B1,One\ntext\n");
  WaitTaken(run.pid(), help);
  return help;
}

// Stopped by the suspend key or by a stop signal, quillo leaves the
// terminal as it found it; given the terminal back and continued (fg), it
// switches it again, and Esc ends the run.
void StopThenForeground(const std::string& quillo, const std::string& dir, int signal) {
  PtySession run(quillo);
  const int help = StartJob(run, dir);
  if (signal == 0) {
    run.Type(std::string(1, static_cast<char>(run.original().c_cc[VSUSP])));
    signal = SIGTSTP;
  } else {
    kill(run.pid(), signal);
  }
  Expect(run.Job('w'), "stopped " + std::to_string(signal), run);
  run.ExpectRestored("while stopped");
  run.Job('f');
  run.Job('c');
  if (!run.WaitNonCanonical()) Fail("the terminal was not switched again");
  ExpectKeySettings(run, "in the foreground again");
  // The key comes while quillo waits for its next line, which is still
  // handled; the Esc ends the run before the second topic.
  run.Type("\x1b");
  WriteAll(help, "more text\n*B2,Two\n");
  if (help >= 0) close(help);
  Expect(run.Job('w'), "exited 0", run);
  run.Wait();
  run.ExpectRestored("after Esc");
  ExpectIds(dir, "#define H_One    1\r\n");
}

// Stopped, then continued in the background (bg: SIGCONT while the leader
// keeps the terminal): quillo goes on with its help file and leaves the
// terminal as the shell has set it, and a whole line holding an Esc,
// readable in the shell's settings, is not read. Brought to the foreground
// as a shell brings a running job, without SIGCONT, quillo switches the
// terminal at its next key poll, and the Esc waiting there ends the run.
void StopThenBackground(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const int help = StartJob(run, dir);
  run.Type(std::string(1, static_cast<char>(run.original().c_cc[VSUSP])));
  Expect(run.Job('w'), "stopped " + std::to_string(SIGTSTP), run);
  run.ExpectRestored("while stopped");
  termios shell = run.original();
  shell.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // unlike quillo's and the original
  run.SetSettings(shell);
  run.Type("\x1b\n");
  run.Job('c');
  WriteAll(help, "more text\n*B2,Two\n");
  WaitTaken(run.pid(), help);
  if (!SameSettings(run.Settings(), shell)) Fail("the terminal was changed in the background");
  run.Job('f');
  WriteAll(help, "text of two\n*B3,Three\n");
  if (help >= 0) close(help);
  Expect(run.Job('w'), "exited 0", run);
  run.Wait();
  run.ExpectRestored("after Esc");
  ExpectIds(dir, "#define H_One    1\r\n#define H_Two    2\r\n");
}

// With SIGTSTP ignored by the parent the suspend key does nothing: the
// run goes on with the terminal switched.
void StopIgnored(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const int help = StartJob(run, dir, true);
  run.Type(std::string(1, static_cast<char>(run.original().c_cc[VSUSP])));
  WriteAll(help, "more text\n*B2,Two\n");
  WaitTaken(run.pid(), help);
  ExpectKeySettings(run, "after the ignored suspend key");
  run.Type("\x1b");
  WriteAll(help, "text of two\n*B3,Three\n");
  if (help >= 0) close(help);
  Expect(run.Job('w'), "exited 0", run);
  run.Wait();
  run.ExpectRestored("after Esc");
  ExpectIds(dir, "#define H_One    1\r\n#define H_Two    2\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  return PtyTestMain(argc, argv,
                     {{"suspend_key", [](auto& q, auto& d) { StopThenForeground(q, d, 0); }},
                      {"sigtstp", [](auto& q, auto& d) { StopThenForeground(q, d, SIGTSTP); }},
                      {"sigttin", [](auto& q, auto& d) { StopThenForeground(q, d, SIGTTIN); }},
                      {"sigttou", [](auto& q, auto& d) { StopThenForeground(q, d, SIGTTOU); }},
                      {"background", StopThenBackground},
                      {"stop_ignored", StopIgnored}});
}
