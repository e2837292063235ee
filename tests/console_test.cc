// The keyboard services through a real pseudo-terminal: the test process
// forks a child whose controlling terminal is the pty's slave side and
// talks to it through the master side.

#include "platform/console.h"

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ::testing::ExitedWithCode;

// Writes a report line from the child to its terminal.
void Say(const char* format, unsigned value = 0) {
  char text[64];
  int n = std::snprintf(text, sizeof text, format, value);
  if (write(STDOUT_FILENO, text, static_cast<size_t>(n)) < 0) _exit(90);
}

// Waits up to 5 seconds for a key; the child gives up when none comes.
uint16_t NextKey() {
  for (int i = 0; i < 5000; ++i) {
    if (KeyWaiting()) return KeyRead();
    usleep(1000);
  }
  Say("TIMEOUT\n");
  _exit(91);
}

// What the child writes until it exits (the master reads EIO then), with
// input sent once the child has written `ready`. Fails the test on a hang.
std::string Converse(int master, const std::string& ready, const std::string& input) {
  std::string output;
  bool sent = input.empty();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    struct pollfd fd = {master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return output;
    output.append(buffer, static_cast<size_t>(n));
    if (!sent && output.find(ready) != std::string::npos) {
      if (write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) break;
      sent = true;
    }
  }
  ADD_FAILURE() << "the child did not finish; it wrote: " << output;
  return output;
}

int WaitChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(ConsoleTest, KeysEscapeSequencesAndRestoreOnATerminal) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    termios before, during, after;
    tcgetattr(STDIN_FILENO, &before);
    ConsoleStart();
    tcgetattr(STDIN_FILENO, &during);
    const bool raw = (during.c_lflag & (ICANON | ECHO)) == 0;
    const bool kept = (during.c_lflag & ISIG) != 0 && (during.c_oflag & OPOST) != 0;
    Say(raw && kept ? "MODE ok\n" : "MODE wrong\n");
    Say("READY\n");
    for (int i = 0; i < 6; ++i) Say("%04X\n", NextKey());
    ConsoleRestore();
    tcgetattr(STDIN_FILENO, &after);
    Say(SameSettings(before, after) ? "RESTORED ok\n" : "RESTORED wrong\n");
    _exit(0);
  }
  // One key, an arrow key, a function key, Esc followed by a key of its
  // own, and a last Esc: sent in one write, as typed ahead.
  const std::string output = Converse(master, "READY", "a\x1b[A\x1bOP\x1bx\x1b");
  close(master);
  EXPECT_EQ(WaitChild(pid), 0) << output;
  EXPECT_NE(output.find("MODE ok"), std::string::npos) << output;
  const size_t keys = output.find("READY");
  ASSERT_NE(keys, std::string::npos) << output;
  EXPECT_NE(output.find("0061\r\n4800\r\n0000\r\n011B\r\n0078\r\n011B\r\n", keys),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("RESTORED ok"), std::string::npos) << output;
}

TEST(ConsoleTest, ABackgroundRunLeavesTheTerminalAlone) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A line of input is waiting before the background job starts.
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 5000) != 1) _exit(92);
    termios before;
    tcgetattr(STDIN_FILENO, &before);
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);  // not the terminal's foreground group
      ConsoleStart();
      const bool waiting = KeyWaiting();
      const uint16_t key = KeyRead();
      _exit(waiting || key != 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      Say("STOPPED by %u\n", static_cast<unsigned>(WSTOPSIG(status)));
      kill(job, SIGKILL);
      waitpid(job, &status, 0);
    } else {
      Say("JOB %u\n", static_cast<unsigned>(WIFEXITED(status) ? WEXITSTATUS(status) : 99));
    }
    termios after;
    tcgetattr(STDIN_FILENO, &after);
    Say(SameSettings(before, after) ? "UNCHANGED\n" : "CHANGED\n");
    char line[16] = {};
    ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
    Say(n == 3 && std::strncmp(line, "zz\n", 3) == 0 ? "INPUT kept\n" : "INPUT lost\n");
    _exit(0);
  }
  ASSERT_EQ(write(master, "zz\n", 3), 3);
  const std::string output = Converse(master, "", "");
  close(master);
  EXPECT_EQ(WaitChild(pid), 0) << output;
  EXPECT_NE(output.find("JOB 0"), std::string::npos) << output;
  EXPECT_NE(output.find("UNCHANGED"), std::string::npos) << output;
  EXPECT_NE(output.find("INPUT kept"), std::string::npos) << output;
}

TEST(ConsoleDeathTest, StandardInputThatIsNoTerminalIsNeverRead) {
  EXPECT_EXIT(
      {
        int pipeFds[2];
        if (pipe(pipeFds) != 0 || write(pipeFds[1], "abc", 3) != 3) _exit(2);
        dup2(pipeFds[0], STDIN_FILENO);
        ConsoleStart();
        if (KeyWaiting() || KeyRead() != 0) _exit(3);
        char buffer[4] = {};
        if (read(STDIN_FILENO, buffer, 3) != 3 || std::strcmp(buffer, "abc") != 0) _exit(4);
        _exit(0);
      },
      ExitedWithCode(0), "");
}

}  // namespace

#endif  // _WIN32
