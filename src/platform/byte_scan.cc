/*
 * Finds and copies bytes in blocks: the Narrow functions use SSE2 or plain loops, the Wide ones
 * AVX2, and byteScanWide tells whether the processor can run the latter. The searches test whole
 * blocks and look for the exact place only in the block that has a hit, and two of the Wide
 * functions leave their remainder to a Narrow one. The span copies work on a fixed SPAN_BYTES
 * whatever they find, and return how many bytes lie in front of the first stop.
 */
#include "platform/byte_scan.h"

#include <cstdint>
#include <cstring>

namespace {

// Only 160 meets all three conditions: 64, 64 and 32 bits of stops, which leaves bit 32 of the
// third word free for the mark past the span.
static_assert(SPAN_BYTES % 32 == 0 && SPAN_BYTES > 128 && SPAN_BYTES < 192,
              "a span's stops fill three words of 64 bits, the last with a bit past the span");

// A span's first stop from the counts of bits below the first one in each
// of its three words (64 for a word without one): a word's count goes in
// only when the words in front of it have none. No branch on where it is.
inline size_t FirstStop(uint64_t first, uint64_t second, uint64_t third) {
  // A count shifted right by 6 is 1 only when it is 64, and negating that gives a mask of all
  // ones; for a smaller count the mask is zero and the next word is left out.
  const uint64_t beyondFirst = second + (-(second >> 6) & third);
  // With the first stop at byte 70 the counts are 64, 6 and at most 32: the second word's 6 masks
  // the third, the first adds 64, and the result is 70. With no stop it is 64 + 64 + 32 = 160,
  // which is SPAN_BYTES.
  return static_cast<size_t>(first + (-(first >> 6) & beyondFirst));
}

}  // namespace

// Returns the place of the first byte of 0x80 or more, or n when there is none. Each loop leaves i
// at the start of the block that stopped it, so the next, finer loop goes over that block again;
// no step reads past n.
size_t FindHighByteNarrow(const char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= n; i += 64) {
    const auto* block = reinterpret_cast<const __m128i*>(p + i);
    // The top bit of a byte survives the OR, so one mask answers for all 64 bytes, though not
    // which of them it was.
    const __m128i any =
        _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                     _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#endif
  // Eight bytes a step through what is left (a short line, most often).
  for (; i + 8 <= n; i += 8) {
    // The copy allows any alignment of p + i, which a cast to a 64-bit pointer would not.
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  // Runs over eight bytes at most: the word with the hit, or a tail shorter than a word.
  for (; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80) return i;
  }
  return n;
}

// Copies a whole span with from changed to to, and returns the place of the first byte below 0x20
// or equal to stop, SPAN_BYTES when there is none. Bytes behind the stop are copied as well. When
// that place is farFrom or later, the copy starts two bytes into dst and those two are not
// written, so p needs SPAN_BYTES readable bytes and dst room for two more than that.
size_t CopySpanToControlOrStopNarrow(char* dst, const char* p, size_t farFrom, char stop, char from,
                                     char to) {
#if defined(__SSE2__)
  const __m128i vstop = _mm_set1_epi8(stop), vfrom = _mm_set1_epi8(from);
  // XOR with this turns from into to; bytes that do not match are XORed with zero and stay as they
  // are.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(from ^ to));
  __m128i bytes[SPAN_BYTES / 16];
  // The stops, one bit each; a bit past the span in the last word.
  uint64_t words[3] = {0, 0, uint64_t{1} << (SPAN_BYTES - 128)};
  // The whole span is loaded before anything is stored, because where the copy begins depends on
  // the first stop.
  for (size_t k = 0; k < SPAN_BYTES / 16; ++k) {
    bytes[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto found = static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(
        _mm_or_si128(byte_scan::ControlBytes(bytes[k]), _mm_cmpeq_epi8(bytes[k], vstop)))));
    // Four blocks fill a word: block 5, bytes 80 to 95, goes to bits 16 to 31 of the second word.
    words[k / 4] |= found << (16 * (k % 4));
  }
  // __builtin_ctzll is undefined for zero, so an empty word gets its 64 here.
  const auto count = [](uint64_t word) -> size_t {
    return word != 0 ? static_cast<size_t>(__builtin_ctzll(word)) : 64;
  };
  const size_t at = FirstStop(count(words[0]), count(words[1]), count(words[2]));
  char* to16 = dst + (at >= farFrom ? 2 : 0);
  for (size_t k = 0; k < SPAN_BYTES / 16; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to16 + 16 * k),
                     _mm_xor_si128(bytes[k], _mm_and_si128(_mm_cmpeq_epi8(bytes[k], vfrom), flip)));
  }
  return at;
#else
  size_t at = SPAN_BYTES;
  for (size_t i = 0; i < SPAN_BYTES; ++i) {
    // The test reads the source, before any replacement, so a stop equal to from is still found.
    if (static_cast<unsigned char>(p[i]) < 0x20 || p[i] == stop) {
      at = i;
      break;
    }
  }
  char* out = dst + (at >= farFrom ? 2 : 0);
  for (size_t i = 0; i < SPAN_BYTES; ++i) out[i] = p[i] == from ? to : p[i];
  return at;
#endif
}

#if defined(BYTE_SCAN_WIDE)
#include <immintrin.h>

// Both are asked for because the span copy also uses tzcnt: a processor without BMI runs that
// instruction as bsf, which gives no defined count for a zero word.
const bool byteScanWide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");

// As CopyToControlNoting, thirty-two bytes at a time; the last bytes that
// fill no whole block take the sixteen-byte path.
[[gnu::target("avx2")]] size_t CopyToControlNotingWide(char* dst, const char* p, size_t n, char a,
                                                       char b, bool* sawA, bool* sawB) {
  // AVX2 has no unsigned byte comparison. The smaller of a byte and 0x1F equals the byte only up
  // to 0x1F, so 0x1F counts as control while 0x20 and 0x80 do not.
  const __m256i limit = _mm256_set1_epi8(0x1F);
  const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b);
  __m256i seenA = _mm256_setzero_si256(), seenB = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    // Stored before the test, so the control byte and the rest of its block reach dst too; the
    // loop's bound keeps this within n bytes.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), bytes);
    const auto control = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, limit), bytes)));
    if (control != 0) {
      // The watched bytes in front of the control byte count.
      const unsigned before = (1u << __builtin_ctz(control)) - 1;
      const auto inA = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, va)));
      const auto inB = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, vb)));
      *sawA |= _mm256_movemask_epi8(seenA) != 0 || (inA & before) != 0;
      *sawB |= _mm256_movemask_epi8(seenB) != 0 || (inB & before) != 0;
      return i + static_cast<size_t>(__builtin_ctz(control));
    }
    // Hits are only gathered here and turned into flags at the end. The block with the control
    // byte never gets this far, since hits behind that byte must not count.
    seenA = _mm256_or_si256(seenA, _mm256_cmpeq_epi8(bytes, va));
    seenB = _mm256_or_si256(seenB, _mm256_cmpeq_epi8(bytes, vb));
  }
  *sawA |= _mm256_movemask_epi8(seenA) != 0;
  *sawB |= _mm256_movemask_epi8(seenB) != 0;
  return i + CopyToControlNotingNarrow(dst + i, p + i, n - i, a, b, sawA, sawB);
}

// Needs n of at least 32: for less, n - 32 would wrap around. For n = 40 it copies the blocks at 0
// and 8, so no byte loop is needed for the tail.
[[gnu::target("avx2")]] void CopyReplacingByteWide(char* dst, const char* src, size_t n, char from,
                                                   char to) {
  const __m256i vfrom = _mm256_set1_epi8(from);
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(from ^ to));
  size_t i = 0;
  for (;; i += 32) {
    // The last block overlaps the one before: copying again changes nothing.
    if (i + 32 > n) i = n - 32;
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i hit = _mm256_cmpeq_epi8(block, vfrom);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_xor_si256(block, _mm256_and_si256(hit, flip)));
    if (i + 32 == n) return;
  }
}
// Skips 128 bytes at a time while none is high. The narrow search then starts at the block with
// the hit, or at the tail, and returns its full length when it finds nothing, so the sum is n.
[[gnu::target("avx2")]] size_t FindHighByteWide(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 128 <= n; i += 128) {
    const auto* block = reinterpret_cast<const __m256i*>(p + i);
    const __m256i any = _mm256_or_si256(
        _mm256_or_si256(_mm256_loadu_si256(block), _mm256_loadu_si256(block + 1)),
        _mm256_or_si256(_mm256_loadu_si256(block + 2), _mm256_loadu_si256(block + 3)));
    if (_mm256_movemask_epi8(any) != 0) break;
  }
  return i + FindHighByteNarrow(p + i, n - i);
}

// Must give the same result and keep the same two-byte shift as the narrow version, with five
// blocks of 32 instead of ten of 16.
[[gnu::target("avx2,bmi")]] size_t CopySpanToControlOrStopWide(char* dst, const char* p,
                                                               size_t farFrom, char stop, char from,
                                                               char to) {
  const __m256i limit = _mm256_set1_epi8(0x1F);
  const __m256i vstop = _mm256_set1_epi8(stop), vfrom = _mm256_set1_epi8(from);
  const __m256i vto = _mm256_set1_epi8(to);
  __m256i bytes[SPAN_BYTES / 32];
  uint64_t words[3] = {0, 0, uint64_t{1} << (SPAN_BYTES - 128)};
  for (size_t k = 0; k < SPAN_BYTES / 32; ++k) {
    bytes[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes[k], limit), bytes[k]);
    // The mask comes back as an int, negative when the block's last byte is a hit. Without the
    // step through uint32_t the sign would fill the upper half of the word with false stops.
    const auto found = static_cast<uint64_t>(static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(control, _mm256_cmpeq_epi8(bytes[k], vstop)))));
    words[k / 2] |= found << (32 * (k % 2));
  }
  // tzcnt counts 64 in a word without a bit.
  const size_t at = FirstStop(_tzcnt_u64(words[0]), _tzcnt_u64(words[1]), _tzcnt_u64(words[2]));
  char* to32 = dst + (at >= farFrom ? 2 : 0);
  for (size_t k = 0; k < SPAN_BYTES / 32; ++k) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to32 + 32 * k),
                        _mm256_blendv_epi8(bytes[k], vto, _mm256_cmpeq_epi8(bytes[k], vfrom)));
  }
  return at;
}

#endif
