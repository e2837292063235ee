#pragma once

#include <cstdio>
#include <string>

// File services: devices told from files, deleting, creating and comparing
// files, the parts of a path and the program's own directory; one
// implementation per system (files_posix.cc, files_win.cc).

// True when the open stream is a character device (a printer port, a
// terminal, the null device).
bool StreamIsCharDevice(std::FILE* stream);

// True when both names denote the same existing file (links followed).
bool SameExistingFile(const std::string& a, const std::string& b);

// True when both names denote the same file, whether or not it exists yet:
// the same existing file, or two names whose directories are the same
// existing directory (links followed) and whose last parts are equal
// (equal ignoring case on Windows). A symbolic link that leads nowhere
// counts as the name it leads to, since writing through it creates that.
// "out.h", "./out.h" and "../dir/out.h" are one file even before it is
// made.
bool SameFile(const std::string& a, const std::string& b);

// Creates a new, empty file in the directory of target for writing in
// binary mode, under a name no other process can have taken or linked
// first: "." and target's last part, then "." and six characters of its
// own (out.doc: .out.doc.a8Zk3Q), so that a user can tell what a leftover
// is; ".quillo-" and six characters for a name too long for that. When
// target exists, the new file takes its permission bits, and its owner and
// group where the process may set them; else the mode a plain create of
// target would give. Its name goes to *temporaryName. Null when it cannot;
// errno tells why.
std::FILE* TemporaryCreateBeside(const std::string& target, std::string* temporaryName);

// The descriptor that a name of the system's for one of the process's own
// open descriptors stands for: /dev/stdout (1), /dev/stderr (2), /dev/fd/N
// and /proc/self/fd/N (N); -1 for any other name (and on Windows).
int OutputDescriptorOf(const std::string& name);

// A stream for writing in binary mode on a duplicate of descriptor fd,
// which is neither truncated nor moved: a standard output that a shell
// opened for appending is appended to. Null when it cannot; errno tells
// why.
std::FILE* DescriptorStreamOpen(int fd);

// True when name exists (links followed) and is a directory.
bool IsDirectory(const std::string& name);

// True when name is an existing file that this process may write.
bool IsWritable(const std::string& name);

// Opens each of the standard descriptors 0, 1 and 2 that is closed on the
// null device, so that no file the program opens later takes its place
// (and gets the messages meant for standard error). First thing in a
// program; nothing on Windows.
void StandardDescriptorsOpen();

// Puts the file from in place of the file to, replacing it when it exists,
// in one step: a reader of to sees the old file or the new one, never a
// part. False when it cannot; errno tells why.
bool FileRenameOver(const std::string& from, const std::string& to);

// True when name exists (links followed) and is a regular file.
bool IsRegularFile(const std::string& name);

// True when name exists (links followed).
bool FileExists(const std::string& name);

// True when name exists (links followed) and is a character device.
bool IsCharacterDevice(const std::string& name);

// The name that writing to name reaches: name itself, or, when name is a
// symbolic link (or a chain of them), the name the last link gives, taken
// from that link's directory when it is relative; a link that leads
// nowhere gives the name it leads to, which writing through it creates.
std::string NameWrittenThrough(const std::string& name);

// True for a character that separates the parts of a path: "/" here;
// "\\", "/" and ":" on Windows.
bool IsPathSeparator(char c);

// The directory part of path, up to and with its last separator; empty
// when the path has none (the current directory).
std::string PathDirectory(const std::string& path);

// The name part of path, after its last separator.
std::string PathName(const std::string& path);

// The extension of path with its leading dot, taken from the last dot of
// the name part (after the last separator), even when that dot is the
// name's first character; empty when the name part has no dot.
std::string PathExtension(const std::string& path);

// The directory that holds the running program, ending in its separator,
// or empty when the program's path has no separator. argv0 is the fallback
// when the system cannot tell the executable's path.
std::string ProgramDirectory(const char* argv0);
