#include "platform/work_behind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The numbers the blocks held, as the work went through them.
std::vector<unsigned> worked;

void Work(const unsigned char* block, size_t count) {
  for (size_t at = 0; at + sizeof(unsigned) <= count; at += sizeof(unsigned)) {
    unsigned n;
    std::memcpy(&n, block + at, sizeof n);
    worked.push_back(n);
  }
}

}  // namespace

TEST(WorkBehindTest, BlocksAreWorkedThroughInTheirOrderByTheEnd) {
  // Ten times as many blocks as are filled and waiting at once, of many
  // sizes up to a whole block; then the work begins again.
  for (int run = 0; run < 2; ++run) {
    worked.clear();
    unsigned char* block = WorkBehindBegin(Work);
    if (block == nullptr) GTEST_SKIP() << "no thread for work behind here";
    std::vector<unsigned> handed;
    unsigned next = 0;
    for (size_t b = 0; b < 40; ++b) {
      const size_t count = b * 997 % (WORK_BEHIND_BLOCK_SIZE / sizeof next) + 1;
      for (size_t i = 0; i < count; ++i) {
        std::memcpy(block + i * sizeof next, &next, sizeof next);
        handed.push_back(next++);
      }
      block = WorkBehindHand(block, count * sizeof next);
    }
    WorkBehindEnd();
    EXPECT_EQ(worked, handed);
  }
}
