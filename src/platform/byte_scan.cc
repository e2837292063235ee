#include "platform/byte_scan.h"

#if defined(BYTE_SCAN_WIDE)
#include <immintrin.h>

const bool byteScanWide = __builtin_cpu_supports("avx2");

// As CopyToControlNoting, thirty-two bytes at a time; the last bytes that
// fill no whole block take the sixteen-byte path.
[[gnu::target("avx2")]] size_t CopyToControlNotingWide(char* dst, const char* p, size_t n, char a,
                                                       char b, bool* sawA, bool* sawB) {
  const __m256i limit = _mm256_set1_epi8(0x1F);
  const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b);
  __m256i seenA = _mm256_setzero_si256(), seenB = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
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
    seenA = _mm256_or_si256(seenA, _mm256_cmpeq_epi8(bytes, va));
    seenB = _mm256_or_si256(seenB, _mm256_cmpeq_epi8(bytes, vb));
  }
  *sawA |= _mm256_movemask_epi8(seenA) != 0;
  *sawB |= _mm256_movemask_epi8(seenB) != 0;
  return i + CopyToControlNotingNarrow(dst + i, p + i, n - i, a, b, sawA, sawB);
}

[[gnu::target("avx2")]] size_t CopyToControlOrStopReplacingWide(char* dst, const char* p, size_t n,
                                                                char stop, char from, char to) {
  const __m256i limit = _mm256_set1_epi8(0x1F);
  const __m256i vstop = _mm256_set1_epi8(stop), vfrom = _mm256_set1_epi8(from);
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(from ^ to));
  for (size_t i = 0;; i += 32) {
    // The last block overlaps the one before: its bytes looked at before
    // stop nothing, and copying them again changes nothing.
    if (i + 32 > n) i = n - 32;
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst + i),
        _mm256_xor_si256(bytes, _mm256_and_si256(_mm256_cmpeq_epi8(bytes, vfrom), flip)));
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, limit), bytes);
    const auto found = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(control, _mm256_cmpeq_epi8(bytes, vstop))));
    if (found != 0) return i + static_cast<size_t>(__builtin_ctz(found));
    if (i + 32 == n) return n;
  }
}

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
#endif
