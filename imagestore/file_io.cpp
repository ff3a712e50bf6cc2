#include "imagestore/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "imagestore/allocation.h"

namespace quno {

namespace {

int simulatedWriteError = 0;

FileProblem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::Missing;
    case EISDIR:
      return FileProblem::Folder;
    case ENXIO:  // a socket or a FIFO without a peer
      return FileProblem::NotRegular;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileProblem::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileProblem::DiskFull;
    case ENOMEM:
      return FileProblem::OutOfMemory;
    default:
      return FileProblem::Other;
  }
}

FileProblem KindOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return FileProblem::Folder;
  if (!S_ISREG(info.st_mode)) return FileProblem::NotRegular;
  return FileProblem::None;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the error that a delayed write may only show here.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads up to bytes.size() bytes; a file that shrank meanwhile gives what it still has.
FileProblem ReadAll(int fd, std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ProblemOf(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return FileProblem::None;
}

FileProblem WriteAll(int fd, std::span<const unsigned char> bytes) {
  if (simulatedWriteError != 0) {
    const int error = simulatedWriteError;
    simulatedWriteError = 0;
    return ProblemOf(error);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ProblemOf(errno);
    done += static_cast<std::size_t>(n);
  }
  return FileProblem::None;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Permissions of a new file: what the user's umask leaves of rw-rw-rw-.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where an existing target really is: a symbolic link is written through, not replaced.
std::string ResolvedTarget(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// What refuses a file in a folder: the folder itself.
FileProblem FolderProblemOf(int error) {
  const FileProblem problem = ProblemOf(error);
  if (problem == FileProblem::Missing) return FileProblem::NoFolder;
  if (problem == FileProblem::NoPermission) return FileProblem::FolderNoPermission;
  return problem;
}

// Fills a new temporary file next to target and renames it over target.
FileProblem ReplaceThroughTemporary(const std::string& target, mode_t mode,
                                    std::span<const unsigned char> bytes) {
  // A folder that nobody may write is read-only for the superuser too, as a file is.
  struct stat folder;
  if (::stat(FolderOf(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
      (folder.st_mode & 0222) == 0)
    return FileProblem::FolderNoPermission;
  std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) return FolderProblemOf(errno);
  FileProblem problem = WriteAll(fd.get(), bytes);
  if (problem == FileProblem::None && ::fchmod(fd.get(), mode) != 0) problem = ProblemOf(errno);
  if (problem == FileProblem::None && ::fsync(fd.get()) != 0) problem = ProblemOf(errno);
  if (problem == FileProblem::None && fd.close() != 0) problem = ProblemOf(errno);
  if (problem == FileProblem::None && ::rename(temporary.c_str(), target.c_str()) != 0)
    problem = FolderProblemOf(errno);
  if (problem != FileProblem::None) ::unlink(temporary.c_str());
  return problem;
}

}  // namespace

FileProblem ReadWholeFile(const std::string& path, std::size_t maxBytes,
                          std::vector<unsigned char>& bytes) {
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return ProblemOf(errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return ProblemOf(errno);
  if (FileProblem kind = KindOf(info); kind != FileProblem::None) return kind;
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return FileProblem::TooLarge;
  std::vector<unsigned char> contents;
  if (!TryResize(contents, static_cast<std::size_t>(info.st_size))) return FileProblem::OutOfMemory;
  if (FileProblem problem = ReadAll(fd.get(), contents); problem != FileProblem::None)
    return problem;
  bytes.swap(contents);
  return FileProblem::None;
}

FileProblem WriteWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
  const std::string target = ResolvedTarget(path);
  mode_t mode = NewFileMode();
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) {
    if (FileProblem kind = KindOf(info); kind != FileProblem::None) return kind;
    // The temporary file would replace a read-only file just as well: keep the protection. A
    // file that nobody may write is read-only for the superuser too.
    if ((info.st_mode & 0222) == 0) return FileProblem::NoPermission;
    if (::access(target.c_str(), W_OK) != 0) return ProblemOf(errno);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    const FileProblem problem = ProblemOf(errno);
    return problem == FileProblem::Missing ? FileProblem::NoFolder : problem;
  }
  return ReplaceThroughTemporary(target, mode, bytes);
}

void SimulateWriteError(int error) {
  simulatedWriteError = error;
}

}  // namespace quno
