#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A directory of the fuzz process's own, made once, for input and output
// files.
const std::string& FuzzDir();

// Writes bytes to path, replacing it.
void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);

// Back to the state at program start: the documenter's and printer
// control's, with any stream printer control left open closed.
void FuzzResetState();
