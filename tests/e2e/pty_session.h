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
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
#include <initializer_list>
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
  bool quiet = false;  // quillo --quiet
  const char* include = "ids.h";
  const char* manual = "man.doc";
  // quillo --html MANUAL HELP TITLE: the web page instead of the manual.
  bool html = false;
  // quillo --pdf MANUAL HELP TITLE: the PDF instead of the manual.
  bool pdf = false;
  // From a process group that is not the terminal's foreground group; the
  // child then reports how the job ended: 0 when it exited with status 0,
  // 1 for another status, 2 when it was stopped.
  bool background = false;
  bool ignorePipe = false;  // SIGPIPE ignored, as a parent may leave it
  bool ignoreStop = false;  // SIGTSTP ignored, as a shell without job control leaves it
  // As a shell with job control runs a job: the child is the terminal's
  // session leader, and quillo, its child, runs in a process group of its
  // own that is the terminal's foreground group. (A group with no parent in
  // the session outside it would be orphaned, and the kernel does not stop
  // an orphaned group on Ctrl-Z.) The leader then takes commands (Job).
  bool jobControl = false;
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
    for (int fd : {master_, slave_, commands_, replies_}) {
      if (fd >= 0) close(fd);
    }
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts `quillo HELP ids.h MANUAL I TITLE` in dir with the terminal as
  // its controlling terminal and every signal at its default action, as a
  // shell would start it.
  void Start(const std::string& dir, const char* help, const StartOptions& options = {}) {
    int commands[2] = {-1, -1};
    int replies[2] = {-1, -1};
    if (options.jobControl && (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)) {
      std::exit(1);
    }
    pid_ = fork();
    if (pid_ < 0) std::exit(1);
    if (pid_ != 0) {
      close(slave_);
      slave_ = -1;
      if (options.jobControl) {
        close(commands[0]);
        close(replies[1]);
        commands_ = commands[1];
        replies_ = replies[0];
        job_ = static_cast<pid_t>(std::atol(Reply().c_str()));
      }
      return;
    }
    close(master_);
    if (login_tty(slave_) != 0) _exit(120);
    if (chdir(dir.c_str()) != 0) _exit(121);
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    if (options.ignorePipe) signal(SIGPIPE, SIG_IGN);
    if (options.ignoreStop) signal(SIGTSTP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the quit key must not leave a core file
    setenv("SOURCE_DATE_EPOCH", "699804429", 1);
    html_ = options.html;
    pdf_ = options.pdf;
    include_ = options.include;
    quiet_ = options.quiet;
    if (options.jobControl) {
      close(commands[1]);
      close(replies[0]);
      Lead(help, options.manual, commands[0], replies[1]);
    }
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

  // A command to the session leader of a jobControl session; returns its
  // answer.
  //   'w'  waits until quillo stops or ends: "stopped N" (the signal; the
  //        leader then takes the terminal back, as a shell does), "exited N"
  //        or "killed N"
  //   'f'  gives quillo's group the terminal (tcsetpgrp): "fg"
  //   'c'  sends quillo's group SIGCONT: "continued"
  // Fails the test when no answer comes, and ends quillo then.
  std::string Job(char command) {
    if (write(commands_, &command, 1) != 1) Fail("the session leader has gone");
    std::string answer = Reply();
    if (answer.empty()) {
      Fail(std::string("no answer from the session leader to ") + command);
      kill(job_, SIGKILL);
      answer = Reply();
    }
    return answer;
  }

  // Waits for the end and returns the wait status (in a jobControl session,
  // the leader's: it ends when the commands end); reads the terminal
  // meanwhile so that quillo never blocks on it.
  int Wait() {
    if (commands_ >= 0) close(commands_);
    commands_ = -1;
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

  // The terminal's settings now.
  termios Settings() {
    termios now;
    tcgetattr(master_, &now);
    return now;
  }
  // Changes the terminal's settings, as the shell does while it has it.
  void SetSettings(const termios& settings) { tcsetattr(master_, TCSANOW, &settings); }

  const termios& original() const { return original_; }
  // quillo's process (in a jobControl session, the leader's child).
  pid_t pid() const { return job_ > 0 ? job_ : pid_; }
  const std::string& screen() const { return screen_; }

 private:
  [[noreturn]] void Exec(const char* help, const char* manual) {
    if (html_) execl(quillo_.c_str(), "quillo", "--html", manual, help, "TITLE", nullptr);
    if (pdf_) execl(quillo_.c_str(), "quillo", "--pdf", manual, help, "TITLE", nullptr);
    if (quiet_)
      execl(quillo_.c_str(), "quillo", "--quiet", help, include_, manual, "I", "TITLE", nullptr);
    execl(quillo_.c_str(), "quillo", help, include_, manual, "I", "TITLE", nullptr);
    _exit(122);
  }

  // The session leader of a jobControl session: starts quillo as the
  // terminal's foreground job, then answers the commands of Job until they
  // end.
  [[noreturn]] void Lead(const char* help, const char* manual, int commands, int replies) {
    const pid_t job = fork();
    if (job == 0) {
      // Into a group of its own and the foreground, before quillo starts.
      // The group is not the foreground yet: tcsetpgrp from it would stop
      // it with SIGTTOU unless that is blocked.
      setpgid(0, 0);
      sigset_t ttou;
      sigemptyset(&ttou);
      sigaddset(&ttou, SIGTTOU);
      sigprocmask(SIG_BLOCK, &ttou, nullptr);
      tcsetpgrp(STDIN_FILENO, getpid());
      sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
      Exec(help, manual);
    }
    setpgid(job, job);
    signal(SIGTTOU, SIG_IGN);  // the leader hands the terminal on from the background
    dprintf(replies, "%d\n", static_cast<int>(job));
    bool ended = false;
    char command;
    while (read(commands, &command, 1) == 1) {
      if (command == 'w') {
        int status = 0;
        waitpid(job, &status, WUNTRACED);
        ended = !WIFSTOPPED(status);
        if (WIFSTOPPED(status)) {
          tcsetpgrp(STDIN_FILENO, getpgrp());
          dprintf(replies, "stopped %d\n", WSTOPSIG(status));
        } else if (WIFEXITED(status)) {
          dprintf(replies, "exited %d\n", WEXITSTATUS(status));
        } else {
          dprintf(replies, "killed %d\n", WTERMSIG(status));
        }
      } else if (command == 'f') {
        tcsetpgrp(STDIN_FILENO, job);
        dprintf(replies, "fg\n");
      } else if (command == 'c') {
        kill(-job, SIGCONT);
        dprintf(replies, "continued\n");
      }
    }
    if (!ended) {
      kill(job, SIGKILL);
      waitpid(job, nullptr, 0);
    }
    _exit(0);
  }

  // The leader's next answer line, without its newline; empty when none
  // comes within 20 seconds.
  std::string Reply() {
    std::string line;
    char c;
    while (true) {
      struct pollfd fd = {replies_, POLLIN, 0};
      if (poll(&fd, 1, 20000) != 1 || read(replies_, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }

  std::string quillo_;
  bool html_ = false;  // the child runs quillo --html
  bool pdf_ = false;   // the child runs quillo --pdf
  const char* include_ = "ids.h";
  bool quiet_ = false;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  pid_t job_ = -1;     // quillo under the leader of a jobControl session
  int commands_ = -1;  // to the leader
  int replies_ = -1;   // from the leader
  termios original_;
  std::string screen_;
};

// Makes the FIFO dir/help.fifo, starts quillo on it and returns the FIFO's
// path once the run has switched the terminal.
inline std::string StartOnFifo(PtySession& run, const std::string& dir,
                               const StartOptions& options = {}) {
  const std::string fifo = dir + "/help.fifo";
  mkfifo(fifo.c_str(), 0600);
  run.Start(dir, "help.fifo", options);
  if (!run.WaitNonCanonical()) Fail("the terminal was not switched");
  return fifo;
}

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

// True when process pid is in a read of the file fifo names (a FIFO), or
// in the wait for it and the keyboard together (a poll: quillo polls
// nothing else during its scan). Where the system does not show a
// process's system call, a process asleep is taken to be in that read
// (quillo sleeps nowhere else during its scan).
inline bool ReadingFrom(pid_t pid, const struct stat& fifo) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream call(proc + "/syscall");
  if (call.is_open()) {
    // "NUMBER FIRST-ARGUMENT ...", or "running"
    long number = -1;
    std::string fd;
    if (!(call >> number >> fd)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    if (number == SYS_ppoll) return true;
    if (number != SYS_read) return false;
    struct stat file;
    const std::string link = proc + "/fd/" + std::to_string(std::stol(fd, nullptr, 16));
    return stat(link.c_str(), &file) == 0 && file.st_dev == fifo.st_dev &&
           file.st_ino == fifo.st_ino;
  }
  const std::string stat = ReadFile(proc + "/stat");
  const size_t name = stat.rfind(')');
  return name != std::string::npos && stat.compare(name, 3, ") S") == 0;
}

// Waits until quillo has taken every byte written to its help FIFO (writer
// is the test's end of it) and reads the FIFO for more: the whole lines
// written so far are handled, and the key poll before the next line has
// been made.
inline bool WaitTaken(pid_t pid, int writer) {
  struct stat fifo;
  if (writer < 0 || fstat(writer, &fifo) != 0) return false;
  for (int i = 0; i < 1000; ++i) {
    int queued = -1;
    if (ioctl(writer, FIONREAD, &queued) == 0 && queued == 0 && ReadingFrom(pid, fifo)) {
      return true;
    }
    Pause(10);
  }
  Fail("quillo did not come to wait for more of its help file");
  return false;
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
  // A help FIFO whose reader has gone fails the write, and the case says so.
  signal(SIGPIPE, SIG_IGN);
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
