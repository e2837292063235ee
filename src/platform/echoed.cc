/*
 * Makes text printable for a message, byte by byte: a byte goes out as it is or as four characters
 * from Hex, and the quoted forms wrap EchoedText.
 */
#include "platform/echoed.h"

namespace {

constexpr size_t ECHOED_MOST = 60;

std::string Hex(unsigned char byte) {
  return "\\x" + HexDigits(byte);
}

}  // namespace

std::string HexDigits(unsigned char byte) {
  static const char DIGITS[] = "0123456789ABCDEF";
  return {DIGITS[byte >> 4], DIGITS[byte & 15]};
}

std::string EchoedText(const std::string& text) {
  std::string shown;
  // The limit counts input bytes: 60 control bytes give 240 characters.
  for (size_t i = 0; i < text.size() && i < ECHOED_MOST; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    shown += byte >= 0x20 && byte < 0x7F ? std::string(1, text[i]) : Hex(byte);
  }
  return shown;
}

std::string EchoedOption(const std::string& text) {
  return "'" + EchoedText(text) + "'";
}

std::string EchoedWord(const std::string& text) {
  return "\"" + EchoedText(text) + "\"";
}

std::string ShownName(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
    shown += byte < 0x20 || byte == 0x7F ? Hex(byte) : std::string(1, c);
  }
  return shown;
}
