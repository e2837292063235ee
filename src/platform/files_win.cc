// File services on Windows.
//
// Names are the narrow strings the C runtime's fopen takes (the code page
// of the file functions, ANSI unless a program switched them to OEM), so
// the *A forms of the system calls see them exactly as fopen does.
//
// Windows keeps the DOS device names: CON, PRN, AUX, NUL, COM1, LPT1 ...
// name a device in any directory and with any extension ("PRN.TXT",
// "C:\\TEMP\\NUL.DOC"), and such a name looks like an ordinary file to
// GetFileAttributes. Nothing here ever deletes one or takes it for a file.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/c_strings.h"
#include "platform/files.h"

namespace {

// A handle opened for querying only (no read or write access, so it never
// disturbs a device and no sharing mode of another process stops it).
class QueryHandle {
 public:
  QueryHandle(const std::string& name, bool followLinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // directories open too
    if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    handle_ = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, flags, nullptr);
  }
  ~QueryHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  QueryHandle(const QueryHandle&) = delete;
  QueryHandle& operator=(const QueryHandle&) = delete;

  // True for a file or directory on a disk (not a device or a pipe); info
  // then holds its attributes, volume and index.
  bool OnDisk(BY_HANDLE_FILE_INFORMATION* info) const {
    return handle_ != INVALID_HANDLE_VALUE && GetFileType(handle_) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle_, info) != 0;
  }

 private:
  HANDLE handle_;
};

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool StartsWithDeviceNamespace(const std::string& path) {
  return path.size() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
         path[2] == '.' && IsPathSeparator(path[3]);
}

// The full path Windows makes of name; a DOS device name becomes
// "\\.\NAME". Empty when Windows cannot make one.
std::string FullPath(const std::string& name) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n =
        GetFullPathNameA(name.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return std::string();
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(n + 1);
  }
}

// True when the name part of path is one of the names Windows reserves for
// devices: its text before the first dot, trailing blanks dropped, is CON,
// PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$ or CONOUT$ in any case. A
// colon ending the name ("PRN:") belongs to the device name.
bool IsReservedName(std::string path) {
  if (!path.empty() && path.back() == ':') path.pop_back();
  const size_t start = PathDirectory(path).size();
  std::string base = path.substr(start, path.find('.', start) - start);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char* name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualIgnoringCase(base, name)) return true;
  }
  if (base.size() == 4 && base[3] >= '0' && base[3] <= '9') {
    const std::string stem = base.substr(0, 3);
    return EqualIgnoringCase(stem, "COM") || EqualIgnoringCase(stem, "LPT");
  }
  return false;
}

// True when name denotes a device rather than a file: a reserved DOS
// device name, a name in the device namespace ("\\.\LPT1"), or any other
// name that Windows itself maps to a device.
bool IsDeviceName(const std::string& name) {
  return StartsWithDeviceNamespace(name) || IsReservedName(name) ||
         StartsWithDeviceNamespace(FullPath(name));
}

// The wide text in the code page the narrow file functions use; empty when
// a character has no form there.
std::string NarrowFileName(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  const bool utf8 = GetACP() == CP_UTF8 && codePage == CP_ACP;
  // UTF-8 has a form for every character and takes neither argument.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* lossyOut = utf8 ? nullptr : &lossy;
  const int size = static_cast<int>(wide.size());
  const int n =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossyOut);
  if (n <= 0) return std::string();
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, &narrow[0], n, nullptr, lossyOut);
  return lossy ? std::string() : narrow;
}

// The running program's full path, in the form fopen takes.
std::string ModuleFileName() {
  std::vector<wchar_t> buffer(MAX_PATH);
  std::wstring path;
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return std::string();
    if (n < size) {
      path.assign(buffer.data(), n);
      break;
    }
    if (buffer.size() >= 1 << 16) return std::string();  // longer than any path
    buffer.resize(buffer.size() * 2);
  }
  std::string narrow = NarrowFileName(path);
  if (!narrow.empty()) return narrow;
  // A character the code page lacks: the short (8.3) form of the path has
  // none, when the volume keeps short names.
  const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return std::string();
  std::wstring shortPath(n, L'\0');
  const DWORD written = GetShortPathNameW(path.c_str(), &shortPath[0], n);
  if (written == 0 || written >= n) return std::string();
  shortPath.resize(written);
  return NarrowFileName(shortPath);
}

// Makes name, which must not exist yet, for writing in binary mode (the
// mode of a plain create). Null when it cannot (errno EEXIST: it exists).
std::FILE* NewFileCreate(const std::string& name) {
  const int fd =
      _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
    DeleteFileA(name.c_str());
  }
  return file;
}

}  // namespace

bool StreamIsCharDevice(std::FILE* stream) {
  return _isatty(_fileno(stream)) != 0;
}

bool SameExistingFile(const std::string& a, const std::string& b) {
  const bool deviceA = IsDeviceName(a);
  const bool deviceB = IsDeviceName(b);
  // Two spellings of one device ("NUL", "nul.txt") are the same device.
  if (deviceA || deviceB) return deviceA && deviceB && EqualIgnoringCase(FullPath(a), FullPath(b));
  BY_HANDLE_FILE_INFORMATION infoA, infoB;
  return QueryHandle(a, true).OnDisk(&infoA) && QueryHandle(b, true).OnDisk(&infoB) &&
         infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
         infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

bool IsCharacterDevice(const std::string& name) {
  return IsDeviceName(name);
}

// Symbolic links on Windows need rights few users have: a name is taken as
// it stands.
std::string NameWrittenThrough(const std::string& name) {
  return name;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (SameExistingFile(a, b)) return true;
  if (IsDeviceName(a) || IsDeviceName(b) || FileExists(a) || FileExists(b)) return false;
  // Neither exists yet: the same directory and the same name in it. The
  // full paths settle "C:name", "." and ".." first.
  const std::string fullA = FullPath(a);
  const std::string fullB = FullPath(b);
  if (fullA.empty() || fullB.empty()) return false;
  const std::string directoryA = PathDirectory(fullA);
  const std::string directoryB = PathDirectory(fullB);
  if (!EqualIgnoringCase(fullA.substr(directoryA.size()), fullB.substr(directoryB.size()))) {
    return false;
  }
  return SameExistingFile(directoryA, directoryB);
}

std::FILE* TemporaryCreateBeside(const std::string& target, std::string* temporaryName) {
  const std::string directory = PathDirectory(target);
  // _O_EXCL makes a name that another process took first fail; the next
  // number is tried then.
  const unsigned long stamp = GetCurrentProcessId() * 7919ul + GetTickCount();
  for (unsigned long attempt = 0; attempt < 100; ++attempt) {
    // Six characters of its own, digits and lower-case letters (the names
    // of Windows' files are the same in either case).
    std::string own(6, '0');
    unsigned long rest = stamp + attempt * 104729ul;
    for (char& c : own) {
      c = "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
      rest /= 36;
    }
    const std::string name = directory + "." + PathName(target) + "." + own;
    std::FILE* file = NewFileCreate(name);
    if (file == nullptr) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    *temporaryName = name;
    return file;
  }
  errno = EEXIST;
  return nullptr;
}

int OutputDescriptorOf(const std::string&) {
  return -1;
}

std::FILE* DescriptorStreamOpen(int) {
  errno = EBADF;
  return nullptr;
}

bool IsDirectory(const std::string& name) {
  struct _stat64 info;
  return _stat64(name.c_str(), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
}

bool IsWritable(const std::string& name) {
  return _access(name.c_str(), 2) == 0;
}

void StandardDescriptorsOpen() {}

bool FileRenameOver(const std::string& from, const std::string& to) {
  // The C runtime's rename refuses a target that exists.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
  return false;
}

bool IsRegularFile(const std::string& name) {
  if (IsDeviceName(name)) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return QueryHandle(name, true).OnDisk(&info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  // A link exists when what it leads to does.
  BY_HANDLE_FILE_INFORMATION info;
  return QueryHandle(name, true).OnDisk(&info);
}

bool IsPathSeparator(char c) {
  return c == '\\' || c == '/' || c == ':';
}

std::string ProgramDirectory(const char* argv0) {
  std::string path = ModuleFileName();
  if (path.empty() && argv0 != nullptr) path = argv0;
  // The directory ends at the last backslash or slash: a part that ends in
  // a colon (the drive of "C:QUILLO.EXE") names no directory of its own,
  // and the directory is the one in front of it.
  std::string directory = PathDirectory(path);
  while (!directory.empty() && directory.back() == ':') {
    directory = PathDirectory(directory.substr(0, directory.size() - 1));
  }
  return directory;
}
