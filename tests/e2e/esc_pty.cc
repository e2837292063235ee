// quillo on a pseudo-terminal: the Esc abort with keys typed ahead, a
// normal end, SIGTERM, and a run in the background of the terminal. The
// help file is a FIFO, so the test decides when quillo gets its lines:
// keys typed before the first line is written are all waiting when the
// scan begins.
//
//   quillo_e2e_pty QUILLO CASE
//
// Exits 0 when the case passes, 1 with a message when it fails.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

int failures = 0;

void Fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

bool WaitFor(bool (*condition)(int), int fd) {
  for (int i = 0; i < 500; ++i) {
    if (condition(fd)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool NonCanonical(int master) {
  termios t;
  return tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) == 0;
}

class PtyRun {
 public:
  PtyRun(const std::string& quillo, const std::string& dir) : quillo_(quillo), dir_(dir) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    tcgetattr(slave_, &original_);
  }
  ~PtyRun() {
    if (master_ >= 0) close(master_);
  }

  // Starts quillo with the terminal as its controlling terminal; with
  // background set, from a process group that is not the terminal's
  // foreground group (the child then reports how the job ended: 0 when it
  // exited with status 0, 1 for another status, 2 when it was stopped).
  void Start(const char* helpName, bool background = false) {
    pid_ = fork();
    if (pid_ < 0) std::exit(1);
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave_) != 0) _exit(120);
      if (chdir(dir_.c_str()) != 0) _exit(121);
      setenv("SOURCE_DATE_EPOCH", "700000000", 1);
      if (!background) {
        execl(quillo_.c_str(), "quillo", helpName, "ids.h", "man.doc", "I", "TITLE", nullptr);
        _exit(122);
      }
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        execl(quillo_.c_str(), "quillo", helpName, "ids.h", "man.doc", "I", "TITLE", nullptr);
        _exit(122);
      }
      int status = 0;
      waitpid(job, &status, WUNTRACED);
      if (WIFSTOPPED(status)) {
        kill(job, SIGKILL);
        _exit(2);
      }
      _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
    }
    close(slave_);
    slave_ = -1;
  }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      Fail("cannot type on the terminal");
    }
  }

  // Waits for the exit and returns the raw wait status; reads the
  // terminal meanwhile so that quillo never blocks on it.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) return status;
      struct pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 20) > 0) {
        char buffer[512];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) screen_.append(buffer, static_cast<size_t>(n));
      }
    }
    Fail("quillo did not end");
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
    return status;
  }

  void ExpectRestored(const char* when) {
    termios now;
    tcgetattr(master_, &now);
    if (!SameSettings(original_, now)) Fail(std::string("terminal not restored ") + when);
  }

  int master() const { return master_; }
  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
  std::string quillo_;
  std::string dir_;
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
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Fail("quillo never opened the help FIFO");
  return -1;
}

void WriteFifo(const std::string& path, const std::string& text) {
  int fd = OpenFifoWriter(path);
  if (fd < 0) return;
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    Fail("cannot write the help FIFO");
  }
  close(fd);
}

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

void ExpectExit(int status, int code, const std::string& screen) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != code) {
    Fail("wait status " + std::to_string(status) + ", expected exit " + std::to_string(code) +
         "; the terminal showed: " + screen);
  }
}

// Keys typed ahead are taken one per help line: 61 keys (an arrow key and
// a function key among them, each one key) let lines 1 to 61 through, and
// the Esc after them ends the run before line 62.
void EscTypedAhead(const std::string& quillo, const std::string& dir) {
  const std::string fifo = dir + "/help.fifo";
  mkfifo(fifo.c_str(), 0600);
  PtyRun run(quillo, dir);
  run.Start("help.fifo");
  if (!WaitFor(NonCanonical, run.master())) Fail("the terminal was not switched");
  run.Type(Repeat("k", 30) + "\x1b[A" + Repeat("j", 29) + "\x1bOP" + "\x1b" + "q");
  // Line 1 begins topic One, 59 text lines fill page 1 (it is printed)
  // and go on on page 2, line 61 begins topic Two, line 62 would begin
  // topic Three.
  WriteFifo(fifo, "*B1,One\n" + Repeat("text\n", 59) + "*B2,Two\n*B3,Three\nmore\n*E\n");
  const int status = run.Wait();
  ExpectExit(status, 0, run.screen());
  run.ExpectRestored("after Esc");
  const std::string ids = ReadFile(dir + "/ids.h");
  if (ids != "#define H_One    1\r\n#define H_Two    2\r\n") Fail("include file holds: " + ids);
  const std::string manual = ReadFile(dir + "/man.doc");
  if (Count(manual, "\x0C") != 1) Fail("the manual should hold exactly page 1");
  if (manual.find("INDEX") != std::string::npos) Fail("the manual has an index page");
  if (manual.find("Two") != std::string::npos) Fail("the page in progress was printed");
}

// Without a key the run goes to its end: the index, status 0, the
// terminal as it was.
void NormalEnd(const std::string& quillo, const std::string& dir) {
  const std::string fifo = dir + "/help.fifo";
  mkfifo(fifo.c_str(), 0600);
  PtyRun run(quillo, dir);
  run.Start("help.fifo");
  if (!WaitFor(NonCanonical, run.master())) Fail("the terminal was not switched");
  WriteFifo(fifo, "*B1,One\ntext\n*E\n");
  ExpectExit(run.Wait(), 0, run.screen());
  run.ExpectRestored("after the run");
  if (ReadFile(dir + "/ids.h") != "#define H_One    1\r\n") Fail("include file");
  const std::string manual = ReadFile(dir + "/man.doc");
  if (Count(manual, "\x0C") != 2 || manual.find("INDEX") == std::string::npos) {
    Fail("the manual should hold a page of text and the index page");
  }
}

// SIGTERM while quillo waits for its help file: the terminal is put back
// and the signal ends the process.
void Terminated(const std::string& quillo, const std::string& dir) {
  const std::string fifo = dir + "/help.fifo";
  mkfifo(fifo.c_str(), 0600);
  PtyRun run(quillo, dir);
  run.Start("help.fifo");
  if (!WaitFor(NonCanonical, run.master())) Fail("the terminal was not switched");
  kill(run.pid(), SIGTERM);
  const int status = run.Wait();
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
    Fail("wait status " + std::to_string(status) + ", expected SIGTERM");
  }
  run.ExpectRestored("after SIGTERM");
}

// A run in the background of the terminal, with keys waiting, is neither
// stopped nor aborted, and leaves the terminal alone.
void Background(const std::string& quillo, const std::string& dir) {
  std::ofstream(dir + "/help.asc", std::ios::binary) << "*B1,One\ntext\n*E\n";
  PtyRun run(quillo, dir);
  run.Type("\x1b\x1b\n");
  run.Start("help.asc", true);
  const int status = run.Wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail(WIFEXITED(status) && WEXITSTATUS(status) == 2 ? "the background job was stopped"
                                                       : "the background job failed");
  }
  run.ExpectRestored("(never changed)");
  if (ReadFile(dir + "/ids.h") != "#define H_One    1\r\n") Fail("include file");
  if (ReadFile(dir + "/man.doc").find("INDEX") == std::string::npos) Fail("no index page");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QUILLO CASE\n", argv[0]);
    return 2;
  }
  const char* base = std::getenv("TMPDIR");
  std::string dirPattern = std::string(base != nullptr ? base : "/tmp") + "/quillo-pty-XXXXXX";
  if (mkdtemp(&dirPattern[0]) == nullptr) return 1;
  const std::string dir = dirPattern;
  const std::string which = argv[2];
  if (which == "esc") {
    EscTypedAhead(argv[1], dir);
  } else if (which == "normal") {
    NormalEnd(argv[1], dir);
  } else if (which == "sigterm") {
    Terminated(argv[1], dir);
  } else if (which == "background") {
    Background(argv[1], dir);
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
