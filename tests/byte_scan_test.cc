#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The scans against plain byte loops, on runs of every length around the
// sixteen- and thirty-two-byte blocks (several whole blocks and every tail)
// and with the byte looked for at every place. Each run lies in a buffer of
// exactly its own size, so that the sanitizer build catches a read past its
// end. Where a scan has a narrow and a wide form, each form is checked on its
// own, the wide one when the processor has it.
TEST(ByteScan, ScansAgreeWithByteLoopsOnEveryLengthAndPlace) {
  std::mt19937 random(1);
  for (size_t n = 0; n <= 100; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("length " + std::to_string(n) + ", marked at " + std::to_string(at));
        std::vector<char> run(n);
        for (char& c : run) c = static_cast<char>('a' + random() % 26);
        // The two watched bytes anywhere, before or after a control byte at
        // the place (when it lies inside the run).
        if (n > 0) run[random() % n] = '*';
        if (n > 0) run[random() % n] = '^';
        // The place holds a control byte or, every other round, the
        // watched byte '*'.
        if (at < n) run[at] = round % 2 == 0 ? '\t' : '*';
        const char* p = run.data();

        size_t control = n;
        bool starBefore = false, caretBefore = false;
        for (size_t i = 0; i < n; ++i) {
          if (static_cast<unsigned char>(p[i]) < 0x20) {
            control = i;
            break;
          }
          starBefore |= p[i] == '*';
          caretBefore |= p[i] == '^';
        }
        size_t first = n;
        for (size_t i = 0; i < n; ++i) {
          if (p[i] == '*' || p[i] == '^' || static_cast<unsigned char>(p[i]) < 0x20) {
            first = i;
            break;
          }
        }

        EXPECT_EQ(FindControlByte(reinterpret_cast<const unsigned char*>(p), n), control);
        EXPECT_EQ(FindFirstOf2OrControl(p, n, '*', '^'), first);

        using Copy = size_t (*)(char*, const char*, size_t, char, char, bool*, bool*);
        std::vector<std::pair<const char*, Copy>> copies = {
            {"CopyToControlNoting", CopyToControlNoting},
            {"CopyToControlNotingNarrow", CopyToControlNotingNarrow}};
#if defined(BYTE_SCAN_WIDE)
        if (byteScanWide) {
          copies.emplace_back("CopyToControlNotingWide", CopyToControlNotingWide);
        }
#endif
        for (const auto& [name, copyTo] : copies) {
          SCOPED_TRACE(name);
          bool star = false, caret = false;
          std::vector<char> copy(n, '\0');
          EXPECT_EQ(copyTo(copy.data(), p, n, '*', '^', &star, &caret), control);
          EXPECT_EQ(star, starBefore);
          EXPECT_EQ(caret, caretBefore);
          const size_t copied = control < n ? control + 1 : n;
          EXPECT_EQ(std::string(copy.data(), copied), std::string(p, copied));
          // A flag already set stays set.
          star = caret = true;
          EXPECT_EQ(copyTo(copy.data(), p, n, '*', '^', &star, &caret), control);
          EXPECT_TRUE(star && caret);
        }
        std::string expected(p, n);
        for (char& c : expected) {
          if (c == '^') c = ' ';
        }

        using CopyReplacing = void (*)(char*, const char*, size_t, char, char);
        std::vector<std::pair<const char*, CopyReplacing>> replacings = {
            {"CopyReplacingByte", CopyReplacingByte},
            {"CopyReplacingByteNarrow", CopyReplacingByteNarrow}};
#if defined(BYTE_SCAN_WIDE)
        // The wide form takes runs of a block or more.
        if (byteScanWide && n >= 32) {
          replacings.emplace_back("CopyReplacingByteWide", CopyReplacingByteWide);
        }
#endif
        for (const auto& [name, copyReplacing] : replacings) {
          SCOPED_TRACE(name);
          std::vector<char> copy(n, '\0');
          copyReplacing(copy.data(), p, n, '^', ' ');
          EXPECT_EQ(std::string(copy.data(), n), expected);
        }
        ReplaceByte(run.data(), n, '^', ' ');
        EXPECT_EQ(std::string(run.data(), n), expected);
      }
    }
  }
}

// A span is searched and copied whole, wherever its stop lies (at every
// place, or nowhere), and goes two bytes further on from farFrom: each form
// against a byte loop. The span lies in a buffer of exactly its size, and
// the copy in one of SPAN_BYTES + 2 with guard bytes around what it may
// write.
TEST(ByteScan, SpansAgreeWithByteLoopsWhereverTheirStopLies) {
  using CopySpan = size_t (*)(char*, const char*, size_t, char, char, char);
  std::vector<std::pair<const char*, CopySpan>> forms = {
      {"CopySpanToControlOrStop", CopySpanToControlOrStop},
      {"CopySpanToControlOrStopNarrow", CopySpanToControlOrStopNarrow}};
#if defined(BYTE_SCAN_WIDE)
  if (byteScanWide) forms.emplace_back("CopySpanToControlOrStopWide", CopySpanToControlOrStopWide);
#endif
  std::mt19937 random(2);
  for (size_t at = 0; at <= SPAN_BYTES; ++at) {
    for (const size_t farFrom : {size_t{0}, at, at + 1, size_t{64}, SPAN_BYTES + 1}) {
      SCOPED_TRACE("stop at " + std::to_string(at) + ", far from " + std::to_string(farFrom));
      std::vector<char> span(SPAN_BYTES);
      for (char& c : span) c = random() % 5 == 0 ? '^' : static_cast<char>('a' + random() % 26);
      // A control byte or the stop byte at the place, others behind it.
      const char stop = '*';
      if (at < SPAN_BYTES) span[at] = at % 3 == 0 ? '\r' : at % 3 == 1 ? stop : '\0';
      for (size_t i = at + 1; i < SPAN_BYTES; ++i) {
        if (random() % 8 == 0) span[i] = random() % 2 == 0 ? '\n' : stop;
      }
      std::string expected(span.begin(), span.end());
      for (char& c : expected) {
        if (c == '^') c = ' ';
      }
      const size_t shift = at >= farFrom ? 2 : 0;
      for (const auto& [name, copySpan] : forms) {
        SCOPED_TRACE(name);
        std::vector<char> copy(SPAN_BYTES + 2, '#');
        EXPECT_EQ(copySpan(copy.data(), span.data(), farFrom, stop, '^', ' '), at);
        EXPECT_EQ(std::string(copy.data() + shift, SPAN_BYTES), expected);
        // The two bytes on the other side are left alone.
        const size_t other = shift == 0 ? SPAN_BYTES : 0;
        EXPECT_EQ(std::string(copy.data() + other, 2), "##");
      }
    }
  }
}

TEST(ByteScanTest, FindHighByteLooksAtEveryByte) {
  for (const size_t size : {0, 1, 63, 64, 65, 127, 128, 129, 300}) {
    for (size_t at = 0; at <= size; ++at) {
      std::string bytes(size, 'a');
      if (at < size) bytes[at] = static_cast<char>(0x80 + at % 128);
      EXPECT_EQ(FindHighByte(bytes.data(), size), at) << size << " " << at;
    }
  }
}

}  // namespace
