#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes bytes to path, replacing it.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();
// True when "/dev/full", on which every write fails for lack of room, can be
// opened as a device: on Linux (not on Windows, Wine's included).
bool FullDeviceAvailable();
// The names in a directory (dot files included), sorted.
std::vector<std::string> DirectoryNames(const std::string& path);
// Removes path and everything under it; false when that fails.
bool RemoveTree(const std::string& path);
// Sets the environment variable name to value; a null value removes it.
void SetEnvironment(const char* name, const char* value);

// Shows where two byte strings first differ, with some context, for test
// failure messages.
std::string DescribeDifference(const std::string& expected, const std::string& actual);
