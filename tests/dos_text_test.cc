#include "platform/dos_text.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace std::string_literals;

class DosTextTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    std::remove((dir_ + "/f").c_str());
    RemoveTree(dir_);
  }

  // The pieces ReadLine returns for bytes, at most maxChars each.
  std::vector<std::string> Pieces(const std::string& bytes, size_t maxChars = 132) {
    WriteFileBytes(dir_ + "/f", bytes);
    DosTextReader reader;
    EXPECT_TRUE(reader.Open(dir_ + "/f"));
    std::vector<std::string> pieces;
    std::vector<char> buffer(maxChars + 1);
    while (size_t n = reader.ReadLine(buffer.data(), maxChars)) {
      EXPECT_EQ(buffer[n], '\0');
      pieces.emplace_back(buffer.data(), n);
    }
    EXPECT_FALSE(reader.Failed());
    return pieces;
  }

  std::string dir_;
};

TEST_F(DosTextTest, ReadingTranslatesLineEnds) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\nc", {"a\n", "b\n", "c"}},
      {"lone\rcr\r\n", {"lone\rcr\n"}},
      {"cr at end\r", {"cr at end\r"}},
      {"before\x1A"
       "after\n",
       {"before"}},
      {"\x1A", {}},
      {"nul\0inside\n"s, {"nul\0inside\n"s}},
      {"\n\n", {"\n", "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Pieces(c.bytes), c.pieces);
  }
}

TEST_F(DosTextTest, LongLinesArriveInPiecesCountedAfterTranslation) {
  const std::string a132(132, 'a');
  EXPECT_EQ(Pieces(a132 + "\r\n"), (std::vector<std::string>{a132, "\n"}));
  EXPECT_EQ(Pieces(std::string(131, 'a') + "\r\n"),
            (std::vector<std::string>{std::string(131, 'a') + "\n"}));
  const std::string line140(140, 'b');
  EXPECT_EQ(Pieces(line140 + "\n"),
            (std::vector<std::string>{std::string(132, 'b'), std::string(8, 'b') + "\n"}));
}

TEST_F(DosTextTest, TranslationAcrossBlockBoundaries) {
  // CR LF pairs split by the reader's 64 KiB blocks read as one line end.
  std::string bytes;
  std::vector<std::string> expected;
  while (bytes.size() < 200000) {
    const std::string line(bytes.size() % 97, 'x');
    bytes += line + "\r\n";
    expected.push_back(line + "\n");
  }
  EXPECT_EQ(Pieces(bytes, 1000), expected);
}

#ifndef _WIN32
// From a pipe a line is handed out once its line end has arrived, while
// the writer still holds the pipe open, and not before.
TEST_F(DosTextTest, APipeGivesEachLineAsItsEndArrives) {
  const std::string fifo = dir_ + "/f";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading and writing, the FIFO has a writer when the reader
  // opens it, so neither open waits.
  int writer = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(fifo));
  auto Write = [&](const std::string& bytes) {
    ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  char buffer[133];
  auto NextLine = [&] {
    return std::async(std::launch::async, [&] {
      const size_t n = reader.ReadLine(buffer, 132);
      return std::string(buffer, n);
    });
  };
  // Should a read wait for more than the line, the writer's end lets it
  // return, and the test fails instead of hanging.
  auto Within = [&](std::future<std::string>& line) {
    if (line.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return line.get();
    ADD_FAILURE() << "the line was not handed out";
    close(writer);
    writer = -1;
    return line.get();
  };
  Write("first\r\nsec");
  auto line = NextLine();
  EXPECT_EQ(Within(line), "first\n");
  line = NextLine();
  Write("ond\r");  // a CR may yet be a CR LF line end
  EXPECT_EQ(line.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  Write("\nthird");
  EXPECT_EQ(Within(line), "second\n");
  if (writer >= 0) close(writer);
  line = NextLine();
  EXPECT_EQ(Within(line), "third");
  EXPECT_EQ(reader.ReadLine(buffer, 132), 0u);
  EXPECT_FALSE(reader.Failed());
}
#endif

TEST_F(DosTextTest, ReadingADirectoryFails) {
  DosTextReader reader;
#ifdef _WIN32
  // Windows does not open a directory as a file at all.
  EXPECT_FALSE(reader.Open(dir_));
  EXPECT_EQ(errno, EACCES);
#else
  ASSERT_TRUE(reader.Open(dir_));
  char buffer[133];
  EXPECT_EQ(reader.ReadLine(buffer, 132), 0u);
  EXPECT_TRUE(reader.Failed());
#endif
}

TEST_F(DosTextTest, WritingEndsEveryLineInCrLf) {
  DosTextWriter writer;
  ASSERT_TRUE(writer.Create(dir_ + "/f"));
  writer.Write("#define H_\n 12\n");
  writer.Write("a\rb", 3);
  // A whole line at once, short or longer than the writer's own buffer.
  const std::string longLine(300, 'x');
  writer.WriteLine("cd", 2);
  writer.WriteLine(longLine.data(), longLine.size());
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(dir_ + "/f"), "#define H_\r\n 12\r\na\rbcd\r\n" + longLine + "\r\n");
}

TEST_F(DosTextTest, WriteFailureIsReportedAtClose) {
  DosTextWriter writer;
  if (!FullDeviceAvailable()) GTEST_SKIP() << "no /dev/full here";
  ASSERT_TRUE(writer.Create("/dev/full"));
  writer.Write("line\n");
  EXPECT_FALSE(writer.Close());
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
