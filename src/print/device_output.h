#pragma once

#include <cstdint>

// Writes one control code: the bare byte to a plain file; to a device, the
// on- or off-sequence of its definition entry, in turn.
void SendControl(uint8_t code);

// Writes one body line with its control codes translated, then CR LF
// unless the line is the page's pageLength-th body line.
void EmitBodyLine(const char* text);

// Control codes that printer control sends itself.
constexpr uint8_t CTL_INIT = 18;
constexpr uint8_t CTL_LPI6 = 1;
constexpr uint8_t CTL_LPI8 = 11;
constexpr uint8_t CTL_CPI10 = 28;
constexpr uint8_t CTL_CPI12 = 3;
constexpr uint8_t CTL_CPI17 = 6;
