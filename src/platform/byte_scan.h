#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searches in a bounded run of bytes, sixteen at a time where the processor
// has SSE2. Nothing outside p[0, n) is read: a run of sixteen bytes or more
// ends with one block that overlaps the one before it (its bytes looked at
// before match nothing, or the search would have stopped there).

#if defined(__SSE2__)
namespace byte_scan {

// The bytes of a block that match, one bit each.
template <typename Match>
inline size_t Find(const char* p, size_t n, Match match) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (const int mask = _mm_movemask_epi8(match(block)))
      return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  if (i == n) return n;
  if (n >= 16) {
    const size_t start = n - 16;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + start));
    if (const int mask = _mm_movemask_epi8(match(block)))
      return start + static_cast<size_t>(__builtin_ctz(mask));
    return n;
  }
  return n + 1;  // fewer than 16 bytes: the caller looks at them one by one
}

// Bytes at most 0x1F (unsigned): those whose minimum with 0x1F is themselves.
inline __m128i ControlBytes(__m128i block) {
  const __m128i limit = _mm_set1_epi8(0x1F);
  return _mm_cmpeq_epi8(_mm_min_epu8(block, limit), block);
}

}  // namespace byte_scan
#endif

// The index of the first byte of p[0, n) that equals a or b or is below
// 0x20 (a control code, CR or LF); n when there is none.
inline size_t FindFirstOf2OrControl(const char* p, size_t n, char a, char b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  const size_t found = byte_scan::Find(p, n, [&](__m128i block) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb)),
                        byte_scan::ControlBytes(block));
  });
  if (found <= n) return found;
#endif
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == a || p[i] == b || static_cast<unsigned char>(p[i]) < 0x20) return i;
  }
  return n;
}

// Copies p[0, n) to dst up to and including its first byte below 0x20 (a
// control code, CR or LF) and returns that byte's index, n when there is
// none; *sawA and *sawB become true when a or b stands before it (they are
// never cleared). dst may receive bytes of p after the stop, never beyond
// dst[n - 1]. CopyToControlNoting takes the widest blocks the processor
// has; the narrow form takes sixteen bytes at a time.
inline size_t CopyToControlNotingNarrow(char* dst, const char* p, size_t n, char a, char b,
                                        bool* sawA, bool* sawB) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  // The watched bytes of whole blocks before the stop, gathered in
  // registers and looked at once.
  __m128i seenA = _mm_setzero_si128(), seenB = _mm_setzero_si128();
  const auto block = [&](size_t at, size_t* stop) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), bytes);
    const int control = _mm_movemask_epi8(byte_scan::ControlBytes(bytes));
    if (control == 0) {
      seenA = _mm_or_si128(seenA, _mm_cmpeq_epi8(bytes, va));
      seenB = _mm_or_si128(seenB, _mm_cmpeq_epi8(bytes, vb));
      return false;
    }
    const int before = (1 << __builtin_ctz(control)) - 1;
    *sawA |=
        (_mm_movemask_epi8(seenA) | (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, va)) & before)) != 0;
    *sawB |=
        (_mm_movemask_epi8(seenB) | (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, vb)) & before)) != 0;
    *stop = at + static_cast<size_t>(__builtin_ctz(control));
    return true;
  };
  size_t stop;
  for (; i + 16 <= n; i += 16) {
    if (block(i, &stop)) return stop;
  }
  *sawA |= _mm_movemask_epi8(seenA) != 0;
  *sawB |= _mm_movemask_epi8(seenB) != 0;
#endif
  for (; i < n; ++i) {
    dst[i] = p[i];
    if (static_cast<unsigned char>(p[i]) < 0x20) return i;
    *sawA |= p[i] == a;
    *sawB |= p[i] == b;
  }
  return n;
}

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define BYTE_SCAN_WIDE 1
// True when the processor has AVX2 and BMI1, which the wide forms need.
extern const bool byteScanWide;
// CopyToControlNotingNarrow thirty-two bytes at a time.
size_t CopyToControlNotingWide(char* dst, const char* p, size_t n, char a, char b, bool* sawA,
                               bool* sawB);
#endif

// The first byte of p[0, n) that is 0x80 or more; n when there is none.
// Many bytes a step: their high bits or-ed, then one look.
size_t FindHighByteNarrow(const char* p, size_t n);
#if defined(BYTE_SCAN_WIDE)
size_t FindHighByteWide(const char* p, size_t n);
#endif
inline size_t FindHighByte(const char* p, size_t n) {
#if defined(BYTE_SCAN_WIDE)
  if (byteScanWide) return FindHighByteWide(p, n);
#endif
  return FindHighByteNarrow(p, n);
}

// A span: the SPAN_BYTES bytes at p, all of which may be read however
// few of them matter, so that a short run is searched and copied without a
// branch on its length. CopySpanToControlOrStop copies all of them to dst,
// every byte that equals from as to, and returns the index of the first
// that is below 0x20 (a control code, CR or LF) or equals stop; SPAN_BYTES
// when there is none. When that index is farFrom or more, the bytes go to
// dst + 2 instead: dst has room for SPAN_BYTES + 2 bytes. It takes the
// widest blocks the processor has; the narrow form, sixteen bytes at a
// time (byte by byte without SSE2).
constexpr size_t SPAN_BYTES = 160;
size_t CopySpanToControlOrStopNarrow(char* dst, const char* p, size_t farFrom, char stop, char from,
                                     char to);
#if defined(BYTE_SCAN_WIDE)
// CopySpanToControlOrStopNarrow thirty-two bytes at a time.
size_t CopySpanToControlOrStopWide(char* dst, const char* p, size_t farFrom, char stop, char from,
                                   char to);
#endif

inline size_t CopySpanToControlOrStop(char* dst, const char* p, size_t farFrom, char stop,
                                      char from, char to) {
#if defined(BYTE_SCAN_WIDE)
  if (byteScanWide) return CopySpanToControlOrStopWide(dst, p, farFrom, stop, from, to);
#endif
  return CopySpanToControlOrStopNarrow(dst, p, farFrom, stop, from, to);
}

inline size_t CopyToControlNoting(char* dst, const char* p, size_t n, char a, char b, bool* sawA,
                                  bool* sawB) {
#if defined(BYTE_SCAN_WIDE)
  if (byteScanWide) return CopyToControlNotingWide(dst, p, n, a, b, sawA, sawB);
#endif
  return CopyToControlNotingNarrow(dst, p, n, a, b, sawA, sawB);
}

// The index of the first byte of p[0, n) below 0x20 (a control code, CR or
// LF); n when there is none.
inline size_t FindControlByte(const unsigned char* p, size_t n) {
#if defined(__SSE2__)
  const size_t found =
      byte_scan::Find(reinterpret_cast<const char*>(p), n, byte_scan::ControlBytes);
  if (found <= n) return found;
#endif
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < 0x20) return i;
  }
  return n;
}

// Copies n bytes from src to dst (which do not overlap); true when any of
// them is below 0x20.
inline bool CopyNotingControl(char* dst, const char* src, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    __m128i controls = _mm_setzero_si128();
    const auto copy = [&](size_t at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), block);
      controls = _mm_or_si128(controls, byte_scan::ControlBytes(block));
    };
    for (; i + 16 <= n; i += 16) copy(i);
    // The last block overlaps the one before: copying again changes nothing.
    if (i < n) copy(n - 16);
    return _mm_movemask_epi8(controls) != 0;
  }
#endif
  bool control = false;
  for (; i < n; ++i) {
    dst[i] = src[i];
    control |= static_cast<unsigned char>(src[i]) < 0x20;
  }
  return control;
}

// Copies n bytes from src to dst (which do not overlap, or are the same
// bytes), every byte that equals from as to. CopyReplacingByte takes the
// widest blocks the processor has.
inline void CopyReplacingByteNarrow(char* dst, const char* src, size_t n, char from, char to) {
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i vfrom = _mm_set1_epi8(from), vto = _mm_set1_epi8(to);
    const auto copy = [&](size_t at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      const __m128i hit = _mm_cmpeq_epi8(block, vfrom);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                       _mm_or_si128(_mm_and_si128(hit, vto), _mm_andnot_si128(hit, block)));
    };
    for (; i + 16 <= n; i += 16) copy(i);
    // The last block overlaps the one before: copying again changes nothing.
    if (i < n) copy(n - 16);
    return;
  }
#endif
  for (; i < n; ++i) dst[i] = src[i] == from ? to : src[i];
}

#if defined(BYTE_SCAN_WIDE)
// CopyReplacingByteNarrow thirty-two bytes at a time.
void CopyReplacingByteWide(char* dst, const char* src, size_t n, char from, char to);
#endif

inline void CopyReplacingByte(char* dst, const char* src, size_t n, char from, char to) {
#if defined(BYTE_SCAN_WIDE)
  if (byteScanWide && n >= 32) return CopyReplacingByteWide(dst, src, n, from, to);
#endif
  CopyReplacingByteNarrow(dst, src, n, from, to);
}

// Replaces every byte of p[0, n) that equals from by to.
inline void ReplaceByte(char* p, size_t n, char from, char to) {
  CopyReplacingByte(p, p, n, from, to);
}
