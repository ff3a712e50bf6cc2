// The POSIX side of platform_files.h.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "imagestore/platform_files.h"

namespace quno::platform {

namespace {

int DescriptorOf(const File& file) {
  return static_cast<int>(file.handle());
}

void Describe(const struct stat& info, FileStatus& status) {
  status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                : S_ISDIR(info.st_mode) ? FileKind::Folder
                                        : FileKind::Other;
  status.size = static_cast<std::uintmax_t>(info.st_size);
  status.readOnly = (info.st_mode & 0222) == 0;
  status.kept = info.st_mode & 07777;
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

// Permissions of a new file: what the user's umask leaves of rw-rw-rw-. The umask can only be
// read by setting it, for a moment, to 0: read once, when the program starts on one thread, so that
// no file or folder that another thread makes meanwhile (quno-cli writes several at once) goes
// unmasked. Nothing in QUNO changes the umask afterwards.
const mode_t kNewFileMode = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}();

mode_t NewFileMode() {
  return kNewFileMode;
}

}  // namespace

FileProblem File::Read(unsigned char* data, std::size_t size, std::size_t& done) {
  for (;;) {
    const ssize_t n = ::read(DescriptorOf(*this), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ProblemOfErrno(errno);
    done = static_cast<std::size_t>(n);
    return FileProblem::None;
  }
}

FileProblem File::Write(const unsigned char* data, std::size_t size, std::size_t& done) {
  for (;;) {
    const ssize_t n = ::write(DescriptorOf(*this), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ProblemOfErrno(errno);
    done = static_cast<std::size_t>(n);
    return FileProblem::None;
  }
}

FileProblem File::Flush() {
  return ::fsync(DescriptorOf(*this)) == 0 ? FileProblem::None : ProblemOfErrno(errno);
}

FileProblem File::Close() {
  if (handle_ < 0) return FileProblem::None;
  const int result = ::close(DescriptorOf(*this));
  handle_ = -1;
  return result == 0 ? FileProblem::None : ProblemOfErrno(errno);
}

FileProblem OpenForReading(const std::string& path, File& file, FileStatus& status) {
  // Non-blocking, so that opening a FIFO returns at once; its kind then refuses it.
  file = File(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.handle() < 0) return ProblemOfErrno(errno);
  struct stat info;
  if (::fstat(DescriptorOf(file), &info) != 0) return ProblemOfErrno(errno);
  Describe(info, status);
  return FileProblem::None;
}

FileProblem StatusOf(const std::string& path, FileStatus& status) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return ProblemOfErrno(errno);
  Describe(info, status);
  return FileProblem::None;
}

std::string LinkTarget(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

FileProblem MayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 ? FileProblem::None : ProblemOfErrno(errno);
}

FileProblem CreateTemporaryBeside(const std::string& target, File& file, std::string& temporary) {
  // A folder that nobody may write is read-only for the superuser too, as a file is.
  struct stat folder;
  if (::stat(FolderOf(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
      (folder.st_mode & 0222) == 0)
    return FileProblem::NoPermission;
  std::string name = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
  file = File(::mkstemp(name.data()));
  if (file.handle() < 0) return ProblemOfErrno(errno);
  temporary = name;
  return FileProblem::None;
}

FileProblem CarryOver(File& file, const FileStatus* replaced) {
  const mode_t mode = replaced ? static_cast<mode_t>(replaced->kept) : NewFileMode();
  return ::fchmod(DescriptorOf(file), mode) == 0 ? FileProblem::None : ProblemOfErrno(errno);
}

FileProblem Replace(const std::string& temporary, const std::string& target) {
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? FileProblem::None
                                                          : ProblemOfErrno(errno);
}

void Remove(const std::string& path) {
  ::unlink(path.c_str());
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace quno::platform
