#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searches in a bounded run of bytes, sixteen at a time where the processor
// has SSE2. Nothing outside p[0, n) is read.

// The index of the first byte of p[0, n) that equals a, b or c; n when
// there is none.
inline size_t FindFirstOf3(const char* p, size_t n, char a, char b, char c) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb)),
                     _mm_cmpeq_epi8(block, vc));
    if (const int mask = _mm_movemask_epi8(hit))
      return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == a || p[i] == b || p[i] == c) return i;
  }
  return n;
}

// The index of the first byte of p[0, n) below 0x20 (a control code, CR or
// LF); n when there is none.
inline size_t FindControlByte(const unsigned char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Unsigned: a byte is at most 0x1F when its minimum with 0x1F is itself.
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, limit), block);
    if (const int mask = _mm_movemask_epi8(low))
      return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] < 0x20) return i;
  }
  return n;
}
