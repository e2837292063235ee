#pragma once

#include <cstdio>
#include <string>

// File services that stand in for DOS's.

// True when the open stream is a character device (a printer port, a
// terminal, the null device).
bool StreamIsCharDevice(std::FILE* stream);

// Deletes name only when it is a regular file (not following a symbolic
// link). Devices, directories, fifos and links are left alone; every
// failure, a missing file included, is ignored.
void DeleteRegularFile(const std::string& name);

// True when both names denote the same existing file (links followed).
bool SameExistingFile(const std::string& a, const std::string& b);

// True when name exists (links followed) and is a regular file.
bool IsRegularFile(const std::string& name);

// True when name exists (links followed).
bool FileExists(const std::string& name);

// True for a character that separates the parts of a path: "/" here;
// "\\", "/" and ":" on Windows.
bool IsPathSeparator(char c);

// The extension of path with its leading dot, taken from the last dot of
// the name part (after the last separator), even when that dot is the
// name's first character; empty when the name part has no dot.
std::string PathExtension(const std::string& path);

// The directory that holds the running program, ending in its separator,
// or empty when the program's path has no separator. argv0 is the fallback
// when the system cannot tell the executable's path.
std::string ProgramDirectory(const char* argv0);
