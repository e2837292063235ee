#include "app/run_state.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "platform/console.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

using ::testing::ExitedWithCode;

TEST(RunStateReset, ReturnsTheDocumenterToItsStartingState) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/help.asc", "x\n");
  ASSERT_TRUE(runContext.helpFile.Open(dir + "/help.asc"));
  ASSERT_TRUE(runContext.includeFile.Create(dir + "/ids.h"));
  runContext.includeFile.Write("#define H_A 1\n");
  runContext.helpName = "help.asc";
  runContext.includeName = "ids.h";
  runContext.manualName = "out.doc";
  runContext.line[0] = 'x';
  inTopic = true;
  inPreamble = false;

  RunStateReset();

  EXPECT_FALSE(runContext.helpFile.IsOpen());
  EXPECT_FALSE(runContext.includeFile.IsOpen());
  // The include file was not complete: it does not take its name, and the
  // new file beside it goes.
  EXPECT_FALSE(FileExists(dir + "/ids.h"));
  EXPECT_EQ(DirectoryNames(dir), std::vector<std::string>{"help.asc"});
  EXPECT_EQ(runContext.line[0], '\0');
  EXPECT_TRUE(runContext.helpName.empty());
  EXPECT_TRUE(runContext.includeName.empty());
  EXPECT_TRUE(runContext.manualName.empty());
  EXPECT_FALSE(inTopic);
  EXPECT_TRUE(inPreamble);
  EXPECT_EQ(TopicIndexCount(), 0u);
  std::remove((dir + "/help.asc").c_str());
  std::remove((dir + "/ids.h").c_str());
  std::remove(dir.c_str());
}

TEST(PollAbortDeathTest, LeavesRedirectedInputAlone) {
  // Standard input holds an Esc, but it is a file, as in a run with its
  // input redirected: the console is not switched, no key is waiting, and
  // the poll neither reads the Esc nor ends the run. Status 3 says the poll
  // returned and the Esc is still the next byte (an abort ends with 0).
  EXPECT_EXIT(
      {
        const std::string dir = MakeTempDir();
        WriteFileBytes(dir + "/keys", "\x1B");
        if (std::freopen((dir + "/keys").c_str(), "rb", stdin) == nullptr) std::abort();
        ConsoleStart();
        PollAbort();
        const bool unread = std::fgetc(stdin) == 0x1B;
        std::fclose(stdin);
        RemoveTree(dir);
        std::exit(unread ? 3 : 4);
      },
      ExitedWithCode(3), "");
}

TEST(RunExitsDeathTest, StatusesAndMessages) {
  // Where a child writes its standard output. On Windows a death test's
  // child is a new process that runs the test again from its start, where
  // MakeTempDir would give another name: it takes its parent's from the
  // environment instead.
  const char* const CHILD_STDOUT = "QUILLO_TEST_CHILD_STDOUT";
  if (std::getenv(CHILD_STDOUT) == nullptr) {
    SetEnvironment(CHILD_STDOUT, (MakeTempDir() + "/stdout").c_str());
  }
  const std::string out = std::getenv(CHILD_STDOUT);
  const std::string dir = out.substr(0, out.size() - 7);
  EXPECT_EXIT(ExitRun(), ExitedWithCode(0), "");
  EXPECT_EXIT(ExitRunStatus(255), ExitedWithCode(255), "");
  // The message is framed by "\n%s\n" on standard output.
  EXPECT_EXIT(
      {
        // Binary, so that Windows keeps the line feeds as they are written.
        if (std::freopen(out.c_str(), "wb", stdout) == nullptr) std::abort();
        FatalExit("\nInput help file not found\n");
      },
      ExitedWithCode(1), "");
  EXPECT_EQ(ReadFileBytes(out), "\n\nInput help file not found\n\n");
  EXPECT_EXIT(FileErrorExit("Error reading", "help dir", EISDIR), ExitedWithCode(1),
              "^Error reading help dir: Is a directory\n$");
  SetEnvironment(CHILD_STDOUT, nullptr);
  std::remove(out.c_str());
  RemoveTree(dir);
}

}  // namespace
