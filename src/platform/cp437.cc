#include "platform/cp437.h"

namespace {

// Bytes 0x80 to 0xFF: accented letters, the rules and box characters,
// Greek letters and mathematical signs.
constexpr uint16_t UPPER_HALF[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

}  // namespace

uint32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 0x20) return 0;
  if (byte == 0x7F) return 0x2302;  // the house the PC draws for DEL
  if (byte < 0x80) return byte;
  return UPPER_HALF[byte - 0x80];
}

int Utf8Append(uint32_t character, char* text) {
  if (character < 0x80) {
    text[0] = static_cast<char>(character);
    return 1;
  }
  if (character < 0x800) {
    text[0] = static_cast<char>(0xC0 | (character >> 6));
    text[1] = static_cast<char>(0x80 | (character & 0x3F));
    return 2;
  }
  text[0] = static_cast<char>(0xE0 | (character >> 12));
  text[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  text[2] = static_cast<char>(0x80 | (character & 0x3F));
  return 3;
}

void Cp437AppendUtf8(const char* text, size_t n, std::string* out) {
  for (size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x20) continue;
    char utf8[3];
    out->append(utf8, static_cast<size_t>(Utf8Append(Cp437ToUnicode(byte), utf8)));
  }
}

bool Utf8TextFound(const char* text, size_t n, size_t* at, size_t* length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  bool found = false;
  for (size_t i = 0; i < n;) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t size;
    uint32_t least;  // the smallest character of the size: anything less is overlong
    uint32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
      size = 2, least = 0x80, value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      size = 3, least = 0x800, value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      size = 4, least = 0x10000, value = lead & 0x07u;
    } else {
      return false;
    }
    if (n - i < size) return false;
    for (size_t k = 1; k < size; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      value = value << 6 | (bytes[i + k] & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    if (!found && (size > 2 || lead == 0xC2 || lead == 0xC3)) {
      found = true;
      *at = i;
      *length = size;
    }
    i += size;
  }
  return found;
}
