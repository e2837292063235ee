#pragma once

#include <cstdint>

// Loads the printer definition and the page frame; ends the process when
// the definition cannot be read. Note the order: length before width.
void PrinterLoad(int16_t headerSize, int16_t footerSize, double paperLength, double paperWidth,
                 const char* path);

// Opens the output on a file or device and initialises the printer.
// 0 on success, -1 (after a message) when the output cannot be opened.
int16_t PrinterOpen(int16_t cpi, int16_t lpi, const char* path);

// Prints the last page, empties header and footer, closes the output.
void PrinterClose();

// Frees the page areas.
void PrinterRelease();

// Writes text to the output unchanged. 0 when every byte was written.
int16_t PrinterWriteRaw(const char* text);

// Checks the output after a page: a write failure ends the process with
// "Error writing <name>: <reason>" and status 1.
void PrinterCheckOutput();
