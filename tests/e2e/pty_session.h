#pragma once

// quillo on a pseudo-terminal, for the tests of its keyboard and of the ways
// a run ends: the test program holds the terminal's master side, types keys
// on it, reads what quillo shows and checks that the terminal's settings are
// as they were when quillo has gone. Each test program is one small binary
// whose main calls PtyTestMain with its cases.

#include <fcntl.h>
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
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

inline int failures = 0;

inline void Fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

inline void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

struct StartOptions {
  const char* manual = "man.doc";
  // From a process group that is not the terminal's foreground group; the
  // child then reports how the job ended: 0 when it exited with status 0,
  // 1 for another status, 2 when it was stopped.
  bool background = false;
  bool ignorePipe = false;  // SIGPIPE ignored, as a parent may leave it
};

class PtySession {
 public:
  explicit PtySession(std::string quillo) : quillo_(std::move(quillo)) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    tcgetattr(slave_, &original_);
  }
  ~PtySession() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts `quillo HELP ids.h MANUAL I TITLE` in dir with the terminal as
  // its controlling terminal and every signal at its default action, as a
  // shell would start it.
  void Start(const std::string& dir, const char* help, const StartOptions& options = {}) {
    pid_ = fork();
    if (pid_ < 0) std::exit(1);
    if (pid_ != 0) {
      close(slave_);
      slave_ = -1;
      return;
    }
    close(master_);
    if (login_tty(slave_) != 0) _exit(120);
    if (chdir(dir.c_str()) != 0) _exit(121);
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    if (options.ignorePipe) signal(SIGPIPE, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the quit key must not leave a core file
    setenv("SOURCE_DATE_EPOCH", "699804429", 1);
    if (!options.background) Exec(help, options.manual);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      Exec(help, options.manual);
    }
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      _exit(2);
    }
    _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
  }

  // Waits until quillo has switched the terminal to single keys.
  bool WaitNonCanonical() {
    for (int i = 0; i < 500; ++i) {
      termios t;
      if (tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) == 0) return true;
      Pause(10);
    }
    return false;
  }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      Fail("cannot type on the terminal");
    }
  }

  // Waits for the end and returns the wait status; reads the terminal
  // meanwhile so that quillo never blocks on it.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        while (ReadScreen(0)) continue;  // what it wrote last is still on its way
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
    const ssize_t n = read(master_, buffer, sizeof buffer);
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
  [[noreturn]] void Exec(const char* help, const char* manual) {
    execl(quillo_.c_str(), "quillo", help, "ids.h", manual, "I", "TITLE", nullptr);
    _exit(122);
  }

  std::string quillo_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  termios original_;
  std::string screen_;
};

// Opens the FIFO for writing once quillo has opened it for reading.
inline int OpenFifoWriter(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    Pause(10);
  }
  Fail("quillo never opened the help FIFO");
  return -1;
}

inline void WriteAll(int fd, const std::string& text) {
  if (fd >= 0 && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    Fail("cannot write the help FIFO");
  }
}

using PtyCase = std::function<void(const std::string& quillo, const std::string& dir)>;

// main of a test program: `PROGRAM QUILLO CASE` runs one case in a fresh
// temporary directory; 0 when it passes, 1 with messages when it fails.
inline int PtyTestMain(int argc, char** argv, const std::map<std::string, PtyCase>& cases) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QUILLO CASE\n", argv[0]);
    return 2;
  }
  const auto found = cases.find(argv[2]);
  if (found == cases.end()) {
    std::fprintf(stderr, "unknown case %s\n", argv[2]);
    return 2;
  }
  // quillo runs in the temporary directory: its path must not depend on
  // the current one.
  char* absolute = realpath(argv[1], nullptr);
  if (absolute == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string quillo = absolute;
  std::free(absolute);
  const char* base = std::getenv("TMPDIR");
  std::string dir = std::string(base != nullptr ? base : "/tmp") + "/quillo-pty-XXXXXX";
  if (mkdtemp(&dir[0]) == nullptr) return 1;
  found->second(quillo, dir);
  const std::string cleanup = "rm -rf '" + dir + "'";
  if (std::system(cleanup.c_str()) != 0) std::printf("cannot remove %s\n", dir.c_str());
  if (failures != 0) return 1;
  std::printf("%s: ok\n", argv[2]);
  return 0;
}
