#include "platform/out_of_memory.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <new>
#include <string>

#include "app/identifier_table.h"
#include "app/run_state.h"
#include "app/topic_index.h"
#include "documenter_fixture.h"
#include "platform/large_blocks.h"
#include "print/print_fail.h"

// The address sanitizer ends a process on an allocation it cannot meet,
// and a limit on the address space leaves it no room for its shadow
// memory: these tests are for builds without it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLO_SANITIZED 1
#endif
#if !defined(_WIN32) && !defined(QUILLO_SANITIZED)
#define QUILLO_LIMITS_ADDRESS_SPACE 1
#endif

namespace {

using testing::ExitedWithCode;

// A request no system can meet, made without a limit.
constexpr size_t TOO_MUCH = SIZE_MAX / 4;

TEST(OutOfMemoryDeathTest, EveryFailedAllocationEndsTheRunWithAMessage) {
#ifdef QUILLO_SANITIZED
  GTEST_SKIP() << "the address sanitizer ends the process itself";
#endif
  // Without a handler of the program's: "Out of memory", status 255, for
  // the standard library's allocations, the tables' and printer control's.
  EXPECT_EXIT(
      {
        OutOfMemoryStart();
        static_cast<void>(::operator new(TOO_MUCH));
      },
      ExitedWithCode(255), "^Out of memory\n$");
  EXPECT_EXIT(
      {
        OutOfMemoryStart();
        const TableArray<uint64_t> table(TOO_MUCH / 8);
      },
      ExitedWithCode(255), "^Out of memory\n$");
  EXPECT_EXIT(static_cast<void>(PrinterAllocZero(TOO_MUCH)), ExitedWithCode(255),
              "^Out of memory\n$");
  // The run's handler: the same message; a check that cannot go on has
  // failed (status 2), it has not found warnings (1).
  EXPECT_EXIT(
      {
        OutOfMemoryStart();
        OutOfMemorySetHandler(RunOutOfMemory);
        static_cast<void>(::operator new(TOO_MUCH));
      },
      ExitedWithCode(255), "^Out of memory\n$");
  EXPECT_EXIT(
      {
        OutOfMemoryStart();
        OutOfMemorySetHandler(RunOutOfMemory);
        runContext.checkOnly = true;
        static_cast<void>(PrinterAllocZero(TOO_MUCH));
      },
      ExitedWithCode(2), "^Out of memory\n$");
}

#ifdef QUILLO_LIMITS_ADDRESS_SPACE
// Lets the process have only `more` bytes of address space beyond what it
// has now.
void LimitAddressSpace(size_t more) {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{now + more, now + more};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::abort();
}

using TopicIndexMemoryDeathTest = DocumenterTest;

// The index's sort of many names (its tables in huge pages, the standard
// library's vectors) without the memory for them: the index's own message
// on standard output, status 1 (--check: 2).
TEST_F(TopicIndexMemoryDeathTest, TheSortWithoutMemoryEndsWithTheIndexsMessage) {
  for (int i = 0; i < 70000; ++i) {
    const std::string line =
        "*B" + std::to_string(i % 30000) + ",Topic " + std::to_string(i) + "\n";
    ASSERT_NE(TopicBegin(line.c_str()), nullptr);
  }
  const std::string out = Path("stdout");
  for (const bool check : {false, true}) {
    EXPECT_EXIT(
        {
          if (std::freopen(out.c_str(), "wb", stdout) == nullptr) std::abort();
          OutOfMemoryStart();
          OutOfMemorySetHandler(RunOutOfMemory);
          runContext.checkOnly = check;
          // The scan's tables, which the order gives back first, are gone
          // before the limit, so that it leaves the sort no room.
          RepeatsForget();
          LimitAddressSpace(size_t{64} << 10);
          TopicIndexOrder();
        },
        ExitedWithCode(check ? 2 : 1), "");
    EXPECT_EQ(ReadFileBytes(out), "\nFailed to allocate memory for index name\n");
  }
}
#endif

}  // namespace
