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
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int failures = 0;

void Fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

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

class PtyRun {
 public:
  explicit PtyRun(const std::string& quillo) : quillo_(quillo) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    tcgetattr(slave_, &original_);
  }
  ~PtyRun() {
    if (master_ >= 0) close(master_);
  }

  // Starts quillo in dir with the terminal as its controlling terminal and
  // every signal at its default action, as a shell would start it, or with
  // SIGPIPE ignored.
  void Start(const std::string& dir, const char* help, const char* manual,
             bool ignorePipe = false) {
    pid_ = fork();
    if (pid_ < 0) std::exit(1);
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave_) != 0) _exit(120);
      if (chdir(dir.c_str()) != 0) _exit(121);
      for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
      if (ignorePipe) signal(SIGPIPE, SIG_IGN);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const struct rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);  // the quit key must not leave a core file
      setenv("SOURCE_DATE_EPOCH", "699804429", 1);
      execl(quillo_.c_str(), "quillo", help, "ids.h", manual, "I", "TITLE", nullptr);
      _exit(122);
    }
    close(slave_);
    slave_ = -1;
  }

  bool WaitNonCanonical() {
    for (int i = 0; i < 500; ++i) {
      termios t;
      if (tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) == 0) return true;
      Pause(10);
    }
    return false;
  }

  void Type(char key) {
    if (write(master_, &key, 1) != 1) Fail("cannot type on the terminal");
  }

  // Waits for the end and returns the wait status; reads the terminal
  // meanwhile so that quillo never blocks on it.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // What it wrote last is still on its way.
        while (ReadScreen(0)) continue;
        return status;
      }
      ReadScreen(20);
    }
    Fail("quillo did not end");
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
    return status;
  }

  // Reads what the terminal shows, waiting up to ms; false when nothing came.
  bool ReadScreen(int ms) {
    struct pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, ms) <= 0) return false;
    char buffer[512];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  void ExpectRestored(const std::string& when) {
    termios now;
    tcgetattr(master_, &now);
    if (!SameSettings(original_, now)) {
      Fail("terminal left changed " + when + ": lflag " + std::to_string(now.c_lflag) + ", was " +
           std::to_string(original_.c_lflag));
    }
  }

  const termios& original() const { return original_; }
  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
  std::string quillo_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  termios original_;
  std::string screen_;
};

// Opens the FIFO for writing once quillo has opened it for reading.
int OpenFifoWriter(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    Pause(10);
  }
  Fail("quillo never opened the help FIFO");
  return -1;
}

void WriteAll(int fd, const std::string& text) {
  if (fd >= 0 && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    Fail("cannot write the help FIFO");
  }
}

void ExpectSignalled(int status, int signal, const PtyRun& run) {
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) {
    Fail(Describe(status) + ", expected to be killed by " + strsignal(signal) +
         "; the terminal showed: " + run.screen());
  }
}

// A signal while quillo waits for the next help line, in the middle of a
// topic: sent with kill, or raised by a key typed on the terminal.
void SignalDuringScan(const std::string& quillo, const std::string& dir, int signal, char key) {
  const std::string fifo = dir + "/help.fifo";
  mkfifo(fifo.c_str(), 0600);
  PtyRun run(quillo);
  run.Start(dir, "help.fifo", "man.doc");
  if (!run.WaitNonCanonical()) Fail("the terminal was not switched");
  const int help = OpenFifoWriter(fifo);
  WriteAll(help, "*B1,One\ntext of the first topic\n");
  Pause(200);  // quillo reads the lines and waits for more
  if (key != 0) {
    run.Type(key);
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
  PtyRun run(quillo);
  run.Start(dir, "help.fifo", "man.fifo", ignorePipe);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QUILLO CASE\n", argv[0]);
    return 2;
  }
  const char* base = std::getenv("TMPDIR");
  std::string dirPattern =
      std::string(base != nullptr ? base : "/tmp") + "/quillo-faults-pty-XXXXXX";
  if (mkdtemp(&dirPattern[0]) == nullptr) return 1;
  const std::string dir = dirPattern;
  // quillo runs in the temporary directory: the path must not depend on
  // the current one.
  char* absolute = realpath(argv[1], nullptr);
  if (absolute == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string quillo = absolute;
  std::free(absolute);
  const std::string which = argv[2];

  // The keys the terminal turns into signals, as the pty has them.
  termios settings;
  {
    PtyRun probe(quillo);
    settings = probe.original();
  }
  if (which == "sigint") {
    SignalDuringScan(quillo, dir, SIGINT, 0);
  } else if (which == "ctrl_c") {
    SignalDuringScan(quillo, dir, SIGINT, static_cast<char>(settings.c_cc[VINTR]));
  } else if (which == "ctrl_backslash") {
    SignalDuringScan(quillo, dir, SIGQUIT, static_cast<char>(settings.c_cc[VQUIT]));
  } else if (which == "sighup") {
    SignalDuringScan(quillo, dir, SIGHUP, 0);
  } else if (which == "sigusr1") {
    SignalDuringScan(quillo, dir, SIGUSR1, 0);
  } else if (which == "closed_pipe") {
    ClosedPipe(quillo, dir, false);
  } else if (which == "closed_pipe_ignored") {
    ClosedPipe(quillo, dir, true);
  } else {
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 2;
  }
  const std::string cleanup = "rm -rf '" + dir + "'";
  if (std::system(cleanup.c_str()) != 0) std::printf("cannot remove %s\n", dir.c_str());
  if (failures != 0) return 1;
  std::printf("%s: ok\n", which.c_str());
  return 0;
}
