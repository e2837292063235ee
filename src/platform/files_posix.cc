/*
 * Answers questions about names with stat, which follows links, and makes the streams that outputs
 * are written to. A replacement runs through TemporaryCreateBeside, which makes the new file in
 * the target's own directory, and FileRenameOver, which moves it onto the target. SameFile builds
 * on NameWrittenThrough and on device and inode numbers, so it can also compare names not made
 * yet. Calls that fail leave their reason in errno, which the cleanup paths save and put back.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/c_strings.h"
#include "platform/files.h"

bool StreamIsCharDevice(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISCHR(info.st_mode);
}

bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat infoA, infoB;
  // An inode number is unique only within its file system, so the device must match too.
  return stat(a.c_str(), &infoA) == 0 && stat(b.c_str(), &infoB) == 0 &&
         infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

bool IsRegularFile(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileExists(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0;
}

bool IsPathSeparator(char c) {
  return c == '/';
}

namespace {

// Links followed at most this deep, as the system itself does.
constexpr int LINK_DEPTH_MAX = 40;

// Both names in one existing directory under the same last part.
bool SameDirectoryAndName(const std::string& a, const std::string& b) {
  // For "out.h" and "./out.h" the directories are "" and "./" and the rest is equal; "" is looked
  // up as ".", which is the same inode as "./".
  const std::string directoryA = PathDirectory(a);
  const std::string directoryB = PathDirectory(b);
  if (a.substr(directoryA.size()) != b.substr(directoryB.size())) return false;
  return SameExistingFile(directoryA.empty() ? "." : directoryA,
                          directoryB.empty() ? "." : directoryB);
}

// The mask can only be read by setting it, hence the second call to put it back. A mask of 022
// gives 0644.
mode_t CreateMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool IsCharacterDevice(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string NameWrittenThrough(const std::string& name) {
  std::string current = name;
  for (int depth = 0; depth < LINK_DEPTH_MAX; ++depth) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(info.st_size) + 2);
    const ssize_t n = readlink(current.c_str(), buffer.data(), buffer.size());
    // A result that fills the buffer may have been cut short, so the name reached so far is
    // returned instead of a truncated one.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return current;
    const std::string target(buffer.data(), static_cast<size_t>(n));
    // A relative link counts from its own directory: "a/b" leading to "../c" gives "a/../c".
    current = target[0] == '/' ? target : PathDirectory(current) + target;
  }
  return current;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (SameExistingFile(a, b)) return true;
  const std::string writtenA = NameWrittenThrough(a);
  const std::string writtenB = NameWrittenThrough(b);
  // An existing file is never the same as one that does not exist yet.
  if (FileExists(writtenA) || FileExists(writtenB)) return false;
  return SameDirectoryAndName(writtenA, writtenB);
}

std::FILE* TemporaryCreateBeside(const std::string& target, std::string* temporaryName) {
  const std::string directory = PathDirectory(target);
  std::string pattern = directory + "." + PathName(target) + ".XXXXXX";
  // mkstemp writes the chosen characters over the X's, so pattern then holds the real name.
  int fd = mkstemp(&pattern[0]);
  if (fd < 0 && errno == ENAMETOOLONG) {
    // A name too long to take the dot and the six characters, though a
    // file may have it: one of the program's own. A name no file may have
    // fails as it is.
    const long most = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
    const size_t nameLength = PathName(target).size();
    // With a limit of 255, a name of 250 bytes would grow to 258 and gets the short pattern; one
    // of 300 fails.
    if (nameLength <= static_cast<size_t>(most > 0 ? most : 255)) {
      pattern = directory + ".quillo-XXXXXX";
      fd = mkstemp(&pattern[0]);
    } else {
      // pathconf may have changed errno since mkstemp failed.
      errno = ENAMETOOLONG;
    }
  }
  if (fd < 0) return nullptr;
  // mkstemp makes it for its owner alone: it takes the mode of the file it
  // replaces, or a plain create's.
  struct stat old;
  const bool replaces = stat(target.c_str(), &old) == 0;
  if (replaces) {
    // An owner or group the process may not give stays its own.
    const int kept = fchown(fd, old.st_uid, old.st_gid);
    static_cast<void>(kept);
  }
  // The mode comes after the owner, because fchown may clear the set-user-ID and set-group-ID
  // bits.
  const bool moded = fchmod(fd, replaces ? (old.st_mode & 07777) : CreateMode()) == 0;
  std::FILE* file = moded ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = error;
    return nullptr;
  }
  *temporaryName = pattern;
  return file;
}

int OutputDescriptorOf(const std::string& name) {
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const size_t n = std::strlen(prefix);
    // At most nine digits are taken, so the number built below cannot overflow an int.
    if (name.compare(0, n, prefix) != 0 || name.size() == n || name.size() > n + 9) continue;
    int fd = 0;
    for (size_t i = n; i < name.size(); ++i) {
      if (!IsAsciiDigit(name[i])) return -1;
      fd = fd * 10 + (name[i] - '0');
    }
    return fd;
  }
  return -1;
}

std::FILE* DescriptorStreamOpen(int fd) {
  // The copy gets a number of 3 or more, so it never fills a closed standard descriptor, and
  // closing the stream leaves fd open.
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return nullptr;
  std::FILE* file = fdopen(copy, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(copy);
    errno = error;
  }
  return file;
}

bool IsDirectory(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsWritable(const std::string& name) {
  return access(name.c_str(), W_OK) == 0;
}

void StandardDescriptorsOpen() {
  // Going upwards matters: the lower descriptors are dealt with before fd is tested.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor: this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // Another number comes back when an earlier open failed and left a lower one free.
    if (opened >= 0 && opened != fd) close(opened);
  }
}

bool FileRenameOver(const std::string& from, const std::string& to) {
  // rename works only within one file system, which is why the new file is made beside its target.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string ProgramDirectory(const char* argv0) {
  std::string path;
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    // readlink cuts a long path without an error, so a full buffer is doubled and read again.
    // Where the link cannot be read, argv0 serves.
    if (static_cast<size_t>(n) < buffer.size()) {
      path.assign(buffer.data(), static_cast<size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  if (path.empty() && argv0 != nullptr) path = argv0;
  return PathDirectory(path);
}
