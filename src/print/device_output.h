#pragma once

#include <cstddef>
#include <cstdint>

struct LineNode;

// Writes one control code: the bare byte to a plain file; to a device, the
// on- or off-sequence of its definition entry, in turn.
void SendControl(uint8_t code);

// Writes one body line with its control codes translated, then CR LF
// unless the line is the page's pageLength-th body line.
void EmitBodyLine(const char* text);
// The same for a body line of the areas, or for the n bytes of text.
void EmitBodyNode(const LineNode* line);
// EmitBodyNode for every line of the body, first to last.
void EmitBodyNodes();
// What EmitBodyNode writes for n empty lines (nothing for n of 0 or less).
void EmitBodyLineEnds(int16_t n);
void EmitBodyBytes(const char* text, size_t n);

// Control codes that printer control sends itself.
constexpr uint8_t CTL_INIT = 18;
constexpr uint8_t CTL_LPI6 = 1;
constexpr uint8_t CTL_LPI8 = 11;
constexpr uint8_t CTL_CPI10 = 28;
constexpr uint8_t CTL_CPI12 = 3;
constexpr uint8_t CTL_CPI17 = 6;
