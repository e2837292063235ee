#pragma once

#include <cstdint>
#include <string>

// Loads the printer definition and the page frame; ends the process when
// the definition cannot be read. Note the order: length before width.
void PrinterLoad(int16_t headerSize, int16_t footerSize, double paperLength, double paperWidth,
                 const char* path);

// A line that follows PrinterLoad's message when the load fails (where
// else the caller looked for the file, say).
void PrinterLoadFailNote(const std::string& note);

// As PrinterLoad, with a definition that sends nothing, read from no file:
// for composing pages that no printer receives.
void PrinterLoadPlain(int16_t headerSize, int16_t footerSize, double paperLength,
                      double paperWidth);

// Opens the output on a file or device and initialises the printer.
// 0 on success, -1 (after a message) when the output cannot be opened. A
// null path opens no output: pages are composed and dropped, or handed to
// the output's sink (print/output.h). A regular
// file is written beside its name (platform/file_replacement.h) and takes
// the name's place at PrinterPlace.
int16_t PrinterOpen(int16_t cpi, int16_t lpi, const char* path);

// Prints the last page, empties header and footer, closes the output. A
// write that failed, or the close, ends the process ("Error writing
// <name>: <reason>", status 1).
void PrinterClose();

// Closes the output with what has been written to it, the page being
// composed left out (the Esc abort), checked as PrinterClose checks.
void PrinterCloseAsItIs();

// Puts the closed output in place of its name; a failure ends the process
// as a failed write does. Nothing for a device or a name written as it is.
void PrinterPlace();

// The file the output's bytes are in now: the new file beside the name
// until PrinterPlace, else the name (for tests).
std::string PrinterOutputWritten();

// Frees the page areas and the lines kept for reuse.
void PrinterRelease();

// Writes text to the output unchanged. 0 when every byte was written.
int16_t PrinterWriteRaw(const char* text);

// For tests: frees the areas and returns printer control to its state at
// program start: the record, the output's collected bytes and name, the
// definition image, the date and time snapshot and the list of created
// files. Does not close the output.
void PrinterStateReset();
