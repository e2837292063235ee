#include "platform/dos_text.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <future>
#include <random>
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

  // A line as the reader hands it out, with what it says the line holds.
  struct Line {
    std::string text;
    bool nul, control, watchedA, watchedB;
    bool copied;  // by CopyPlainSpan (not compared)
    bool operator==(const Line& o) const {
      return text == o.text && nul == o.nul && control == o.control && watchedA == o.watchedA &&
             watchedB == o.watchedB;
    }
  };

  // A line that ReadLine gave as CopyPlainSpan gives it: its carets
  // blanked, so that none is noted.
  static Line AsCopied(Line line) {
    for (char& c : line.text) {
      if (c == '^') c = ' ';
    }
    line.watchedB = false;
    return line;
  }

  // The lines that ReadLine alone gave, each as the other reading gave it
  // (copied or read).
  static std::vector<Line> AsReadFirst(const std::vector<Line>& alone,
                                       const std::vector<Line>& plainFirst) {
    std::vector<Line> lines;
    for (size_t i = 0; i < alone.size(); ++i) {
      const bool copied = i < plainFirst.size() && plainFirst[i].copied;
      lines.push_back(copied ? AsCopied(alone[i]) : alone[i]);
    }
    return lines;
  }

  // The lines of the file as the scanner reads them, '*' and '^' watched:
  // ReadLine alone, or CopyPlainSpan first (lines of longFrom characters or
  // more two bytes further on) and ReadLine when it takes nothing. *taken
  // counts the lines CopyPlainSpan took.
  std::vector<Line> Lines(bool plainFirst, size_t* taken = nullptr, size_t maxChars = 132,
                          size_t longFrom = SIZE_MAX, const std::string& name = "f") {
    DosTextReader reader;
    EXPECT_TRUE(reader.Open(dir_ + "/" + name));
    reader.Watch('*', '^');
    std::vector<Line> lines;
    // The copy has room for exactly a span and two bytes, so that the
    // sanitizer build catches a write past it.
    std::vector<char> copy(SPAN_BYTES + 2);
    std::vector<char> buffer(maxChars + 1);
    if (taken != nullptr) *taken = 0;
    for (;;) {
      size_t n = plainFirst ? reader.CopyPlainSpan(copy.data(), maxChars, longFrom) : 0;
      const char* text = copy.data() + (n >= longFrom ? 2 : 0);
      const bool copied = n != 0;
      if (copied) {
        if (taken != nullptr) ++*taken;
      } else {
        n = reader.ReadLine(buffer.data(), maxChars);
        if (n == 0) break;
        text = buffer.data();
      }
      lines.push_back({std::string(text, n), reader.HoldsNul(), reader.HoldsControl(),
                       reader.HoldsWatchedA(), reader.HoldsWatchedB(), copied});
    }
    EXPECT_FALSE(reader.Failed());
    return lines;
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

// Random file contents read with CopyPlainSpan first and ReadLine when it
// takes nothing give the lines and flags that ReadLine alone gives (with
// the carets blanked where CopyPlainSpan took the line). The
// bytes are those the two paths treat differently: the watched bytes, CR,
// LF, CR LF, NUL, Ctrl-Z and another control code, and runs long enough to
// be cut at 132 characters. The last file is longer than the reader's
// 64 KiB block, so that lines lie across its boundary.
TEST_F(DosTextTest, CopyingPlainLinesFirstReadsAsReadLineAlone) {
  std::mt19937 random(7);
  const std::string pieces[] = {"*", "^", "\r", "\n", "\r\n", "\0"s, "\x1A", "\x02"};
  size_t takenInAll = 0;
  for (int file = 0; file <= 400; ++file) {
    const bool large = file == 400;
    const size_t size = large ? 300000 : random() % 2000;
    std::string bytes;
    while (bytes.size() < size) {
      const unsigned draw = random() % 100;
      if (draw < 50) {
        bytes += static_cast<char>('a' + random() % 26);
      } else if (draw < 58) {
        // A run that makes the line longer than 132 characters, or nearly.
        bytes += std::string(random() % 2 == 0 ? 120 + random() % 20 : random() % 300, 'x');
      } else if (draw < 75) {
        bytes += "\n";
      } else if (draw < 85) {
        bytes += "\r\n";
      } else {
        const std::string& piece = pieces[random() % std::size(pieces)];
        // Ctrl-Z ends the input: rare, and never in the large file.
        if (piece == "\x1A" && (large || random() % 8 != 0)) continue;
        bytes += piece;
      }
    }
    SCOPED_TRACE("file " + std::to_string(file) + ": " +
                 (large ? "(large)" : testing::PrintToString(bytes)));
    WriteFileBytes(dir_ + "/f", bytes);
    size_t taken;
    // Every other file with lines from 40 characters on two bytes further.
    const std::vector<Line> plainFirst = Lines(true, &taken, 132, file % 2 == 0 ? SIZE_MAX : 40);
    const std::vector<Line> alone = AsReadFirst(Lines(false), plainFirst);
    ASSERT_EQ(plainFirst.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i) + ": " + testing::PrintToString(alone[i].text));
      EXPECT_EQ(plainFirst[i].text, alone[i].text);
      EXPECT_EQ(plainFirst[i].nul, alone[i].nul);
      EXPECT_EQ(plainFirst[i].control, alone[i].control);
      EXPECT_EQ(plainFirst[i].watchedA, alone[i].watchedA);
      EXPECT_EQ(plainFirst[i].watchedB, alone[i].watchedB);
    }
    if (large) {
      EXPECT_GT(taken, 1000u);
    }
    takenInAll += taken;
  }
  // The comparison means something only when the plain path took lines.
  EXPECT_GT(takenInAll, 10000u);
}

// A plain line is taken whole with its line end within 132 characters; a
// line of 132 characters before its LF is left to ReadLine, which hands out
// the characters and the LF apart. Taken or not, the lines read the same.
// Each case follows a first line, which ReadLine takes: only then does the
// reader hold a block that CopyPlainSpan can take lines from.
TEST_F(DosTextTest, PlainLineOfMoreThanTheLimitIsLeftToReadLine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    size_t taken;
  };
  const std::string a131(131, 'a'), a132(132, 'a');
  const Case cases[] = {
      {a131 + "\n", {a131 + "\n"}, 1},     {a131 + "\r\n", {a131 + "\n"}, 1},
      {a132 + "\n", {a132, "\n"}, 1},  // the LF alone is a plain line
      {a132 + "\r\n", {a132, "\n"}, 1},    {a132, {a132}, 0},
      {"ab^c\r\n", {"ab c\n"}, 1},         {"ab*c\n", {"ab*c\n"}, 0},
      {"lone\rcr\n", {"lone\rcr\n"}, 0},   {"no end", {"no end"}, 0},
      {"cr at end\r", {"cr at end\r"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteFileBytes(dir_ + "/f", "first\r\n" + c.bytes);
    size_t taken;
    const std::vector<Line> lines = Lines(true, &taken);
    std::vector<std::string> texts;
    for (const Line& line : lines) texts.push_back(line.text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "first\n");
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.lines);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(lines, AsReadFirst(Lines(false), lines));
  }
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

#ifndef _WIN32
// A regular file is read in blocks of 1 MiB: it reads as the same bytes
// through a pipe, whose reads return what has arrived. The file's lines lie
// across the blocks' boundaries, among them a CR LF split by one and a line
// that a block ends inside; they hold the bytes the reader treats apart (as
// in the test above), never a Ctrl-Z. The sizes: a block's bytes alone, one
// more, two blocks and more.
TEST_F(DosTextTest, AFileReadInBlocksReadsAsAPipe) {
  constexpr size_t BLOCK = size_t{1} << 20;
  std::mt19937 random(11);
  const std::string pieces[] = {"*", "^", "\r", "\n", "\r\n", "\0"s, "\x02"};
  std::string all;
  while (all.size() < 3 * BLOCK + 5000) {
    if (all.size() + 10 > BLOCK && all.size() < BLOCK) {
      all += std::string(BLOCK - 1 - all.size(), 'y') + "\r\n";
    } else if (all.size() + 300 > 2 * BLOCK && all.size() < 2 * BLOCK) {
      all += std::string(2 * BLOCK + 60 - all.size(), 'z') + "\n";
    }
    const unsigned draw = random() % 100;
    if (draw < 60) {
      all += static_cast<char>('a' + random() % 26);
    } else if (draw < 65) {
      all += std::string(random() % 200, 'x');
    } else if (draw < 85) {
      all += "\r\n";
    } else {
      all += pieces[random() % std::size(pieces)];
    }
  }
  ASSERT_EQ(all.substr(BLOCK - 1, 2), "\r\n");
  for (const size_t size : {BLOCK, BLOCK + 1, 2 * BLOCK + 100, all.size()}) {
    SCOPED_TRACE(size);
    const std::string bytes = all.substr(0, size);
    WriteFileBytes(dir_ + "/f", bytes);
    const std::string fifo = dir_ + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto writer = std::async(std::launch::async, [&] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return false;
      bool written = true;
      for (size_t at = 0; written && at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        written = n > 0;
        at += written ? static_cast<size_t>(n) : 0;
      }
      close(fd);
      return written;
    });
    const std::vector<Line> piped = Lines(false, nullptr, 132, SIZE_MAX, "pipe");
    EXPECT_TRUE(writer.get());
    std::remove(fifo.c_str());
    size_t taken;
    const std::vector<Line> copied = Lines(true, &taken, 132, 60);
    EXPECT_GT(taken, 3000u);
    EXPECT_EQ(Lines(false), piped);
    EXPECT_EQ(copied, AsReadFirst(piped, copied));
  }
}

// A Ctrl-Z cuts the file short where bytes follow it, but not when it is
// the last byte of a piece of 64 KiB (as a read of that size would have
// ended there): in the first block and in later ones.
TEST_F(DosTextTest, CtrlZCutsShortUnlessItEndsA64KiBPiece) {
  constexpr size_t PIECE = size_t{1} << 16;
  struct Case {
    size_t at;  // where the Ctrl-Z stands
    bool cutShort;
  };
  const Case cases[] = {{100000, true},         {3 * PIECE - 1, false}, {3 * PIECE, true},
                        {8 * PIECE - 1, false}, {8 * PIECE + 5, true},  {40 * PIECE - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    std::string bytes(3 << 20, 'x');
    for (size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
    bytes[c.at] = '\x1A';
    WriteFileBytes(dir_ + "/f", bytes);
    DosTextReader reader;
    ASSERT_TRUE(reader.Open(dir_ + "/f"));
    char buffer[133];
    size_t read = 0;
    while (size_t n = reader.ReadLine(buffer, 132)) read += n;
    EXPECT_EQ(read, c.at);
    EXPECT_EQ(reader.CutShort(), c.cutShort);
    EXPECT_FALSE(reader.Failed());
  }
}

// A file that another program cuts short while it is read fails the read
// once its end is reached before the size it had when it was opened: what
// was read before the cut is handed out, then Failed and Shrank. Cut in the
// block already read, and behind it. A file that grows is read to its end.
TEST_F(DosTextTest, AFileCutShortWhileReadFailsTheRead) {
  constexpr size_t BLOCK = size_t{1} << 20;
  std::string bytes;
  while (bytes.size() < (3 << 20)) bytes += "a line of the help file\r\n";
  const auto readAll = [](DosTextReader& reader, std::string* text) {
    std::vector<char> copy(SPAN_BYTES + 2);
    char buffer[133];
    for (;;) {
      if (size_t n = reader.CopyPlainSpan(copy.data(), 132, SIZE_MAX)) {
        text->append(copy.data(), n);
      } else if (size_t m = reader.ReadLine(buffer, 132)) {
        text->append(buffer, m);
      } else {
        return;
      }
    }
  };
  const auto translated = [](const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
      text += raw[i];
    }
    return text;
  };
  for (const size_t cutTo : {size_t{10}, size_t{4096}, BLOCK + 100, 2 * BLOCK}) {
    SCOPED_TRACE(cutTo);
    WriteFileBytes(dir_ + "/f", bytes);
    DosTextReader reader;
    ASSERT_TRUE(reader.Open(dir_ + "/f"));
    char buffer[133];
    std::string text(buffer, reader.ReadLine(buffer, 132));
    ASSERT_EQ(truncate((dir_ + "/f").c_str(), static_cast<off_t>(cutTo)), 0);
    readAll(reader, &text);
    EXPECT_EQ(text, translated(bytes.substr(0, std::max(cutTo, BLOCK))));
    EXPECT_TRUE(reader.Failed());
    EXPECT_TRUE(reader.Shrank());
  }
  WriteFileBytes(dir_ + "/f", bytes);
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(dir_ + "/f"));
  WriteFileBytes(dir_ + "/f", bytes + bytes);
  std::string text;
  readAll(reader, &text);
  EXPECT_EQ(text, translated(bytes + bytes));
  EXPECT_FALSE(reader.Failed());
  EXPECT_FALSE(reader.Shrank());
}
#endif

// While the reader watches for UTF-8 text, CopyPlainSpan stops in front
// of a line that holds some (ReadLine gives it), and takes the lines of
// code page 437's box characters and those after it as before.
TEST_F(DosTextTest, WatchingForUtf8LeavesItsLinesToReadLine) {
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e\n";
  WriteFileBytes(dir_ + "/f", "one\n\xC4\xC4 box\n" + utf8 + "two\n");
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(dir_ + "/f"));
  reader.WatchUtf8(true);
  std::vector<char> copy(SPAN_BYTES + 2);
  char buffer[133];
  ASSERT_EQ(reader.ReadLine(buffer, 132), 4u);  // the first line fills the block
  EXPECT_EQ(reader.CopyPlainSpan(copy.data(), 132, SIZE_MAX), 7u);  // the box line
  EXPECT_EQ(reader.CopyPlainSpan(copy.data(), 132, SIZE_MAX), 0u);  // not the UTF-8 one
  ASSERT_EQ(reader.ReadLine(buffer, 132), utf8.size());
  EXPECT_EQ(std::string(buffer), utf8);
  EXPECT_EQ(reader.CopyPlainSpan(copy.data(), 132, SIZE_MAX), 4u);
}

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
  EXPECT_TRUE(writer.Place());
  EXPECT_EQ(ReadFileBytes(dir_ + "/f"), "#define H_\r\n 12\r\na\rbcd\r\n" + longLine + "\r\n");
}

// The writer gathers a file's bytes in a buffer of its own: lines that
// fill it many times over, one longer than the whole buffer among them,
// and the two ways of writing taking turns, still come out in order.
TEST_F(DosTextTest, ManyLinesComeOutInTheirOrder) {
  DosTextWriter writer;
  ASSERT_TRUE(writer.Create(dir_ + "/f"));
  std::string expected;
  for (size_t i = 0; i < 3000; ++i) {
    const std::string text(i == 1500 ? 70000 : i % 301, static_cast<char>('a' + i % 26));
    if (i % 3 == 0) {
      const std::string line = text + "\n";
      ASSERT_TRUE(writer.Write(line.data(), line.size()));
    } else {
      ASSERT_TRUE(writer.WriteLine(text.data(), text.size()));
    }
    expected += text + "\r\n";
  }
  EXPECT_TRUE(writer.Close());
  EXPECT_TRUE(writer.Place());
  EXPECT_EQ(ReadFileBytes(dir_ + "/f"), expected);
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
