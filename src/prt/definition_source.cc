#include "prt/definition_source.h"

const char* const CONTROL_NAMES[CONTROL_NAME_COUNT] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

namespace {

const char* const ENTRY_LABELS[CODE_PAIR_COUNT] = {
    "initialise", "superscript",  "near letter quality", "underline",
    "bold",       "double width", "strikeout",           "italic",
    "6 lpi",      "8 lpi",        "subscript",           "10 cpi",
    "12 cpi",     "17 cpi"};

}  // namespace

const char* DefinitionEntryLabel(int entry) {
  // Entry 1 reads index 0; a number outside the table gives an empty string, not null.
  if (entry < 1 || entry > CODE_PAIR_COUNT) return "";
  return ENTRY_LABELS[entry - 1];
}

std::string SourceQuoted(const std::string& token) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string quoted = "'";
  const size_t shown = token.size() < SOURCE_QUOTED_MAX ? token.size() : SOURCE_QUOTED_MAX;
  for (size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(token[i]);
    if (byte >= 0x20 && byte <= 0x7E) {
      quoted += static_cast<char>(byte);
    } else {
      quoted += "\\x";
      quoted += DIGITS[byte >> 4];
      quoted += DIGITS[byte & 0xF];
    }
  }
  if (shown < token.size()) quoted += "...";
  return quoted + "'";
}
