/*
 * Two constant tables, one indexed by byte value and one by entry number less one, with a
 * bounds-checked lookup for the second.
 */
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
