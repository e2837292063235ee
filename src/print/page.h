#pragma once

#include <cstdint>

// Prints the page in progress: header, body and footer padded to their
// sizes, then a form feed; advances the page number and empties the body.
// Does nothing while the body is empty.
void PagePrint();

// Fills an area with empty lines up to its size before it is printed.
void AreaPad(int area);

// The body's part of AreaPad: inserts the blank lines of the top gap and
// returns how many empty lines the body then lacks (0 or less: none).
int16_t BodyPadding();

// Moves the body down by half of its free lines.
void BodyCentreVertically();
