// The guarantees of file_io.h in portable C++, on the few calls of platform_files.h.
#include "imagestore/file_io.h"

#include <cerrno>

#include "imagestore/allocation.h"
#include "imagestore/platform_files.h"

namespace quno {

namespace platform {

FileProblem ProblemOfErrno(int error) {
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
#ifdef EDQUOT  // POSIX, not C++: MinGW has no quotas
    case EDQUOT:
#endif
    case EFBIG:
      return FileProblem::DiskFull;
    case ENOMEM:
      return FileProblem::OutOfMemory;
    default:
      return FileProblem::Other;
  }
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

}  // namespace platform

namespace {

int simulatedWriteError = 0;

FileProblem KindProblem(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::Regular:
      return FileProblem::None;
    case platform::FileKind::Folder:
      return FileProblem::Folder;
    default:
      return FileProblem::NotRegular;
  }
}

// Reads up to bytes.size() bytes; a file that shrank meanwhile gives what it still has.
FileProblem ReadAll(platform::File& file, std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = 0;
    if (FileProblem problem = file.Read(bytes.data() + done, bytes.size() - done, n);
        problem != FileProblem::None)
      return problem;
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return FileProblem::None;
}

FileProblem WriteAll(platform::File& file, std::span<const unsigned char> bytes) {
  if (simulatedWriteError != 0) {
    const int error = simulatedWriteError;
    simulatedWriteError = 0;
    return platform::ProblemOfErrno(error);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = 0;
    if (FileProblem problem = file.Write(bytes.data() + done, bytes.size() - done, n);
        problem != FileProblem::None)
      return problem;
    done += n;
  }
  return FileProblem::None;
}

// What refuses a file in a folder: the folder itself.
FileProblem FolderProblemOf(FileProblem problem) {
  if (problem == FileProblem::Missing) return FileProblem::NoFolder;
  if (problem == FileProblem::NoPermission) return FileProblem::FolderNoPermission;
  return problem;
}

// Fills a new temporary file next to target and puts it in target's place; on any failure the
// temporary file goes and target stays as it was.
FileProblem ReplaceThroughTemporary(const std::string& target, const platform::FileStatus* old,
                                    std::span<const unsigned char> bytes) {
  platform::File file;
  std::string temporary;
  if (FileProblem problem = platform::CreateTemporaryBeside(target, file, temporary);
      problem != FileProblem::None)
    return FolderProblemOf(problem);
  FileProblem problem = WriteAll(file, bytes);
  if (problem == FileProblem::None) problem = platform::CarryOver(file, old);
  if (problem == FileProblem::None) problem = file.Flush();
  if (problem == FileProblem::None) problem = file.Close();
  if (problem == FileProblem::None) problem = FolderProblemOf(platform::Replace(temporary, target));
  if (problem != FileProblem::None) {
    file.Close();  // Windows removes no file that is still open
    platform::Remove(temporary);
  }
  return problem;
}

}  // namespace

FileProblem ReadWholeFile(const std::string& path, std::size_t maxBytes,
                          std::vector<unsigned char>& bytes) {
  platform::File file;
  platform::FileStatus status;
  if (FileProblem problem = platform::OpenForReading(path, file, status);
      problem != FileProblem::None)
    return problem;
  if (FileProblem kind = KindProblem(status.kind); kind != FileProblem::None) return kind;
  if (status.size > maxBytes) return FileProblem::TooLarge;
  std::vector<unsigned char> contents;
  if (!TryResize(contents, static_cast<std::size_t>(status.size))) return FileProblem::OutOfMemory;
  if (FileProblem problem = ReadAll(file, contents); problem != FileProblem::None) return problem;
  bytes.swap(contents);
  return FileProblem::None;
}

FileProblem WriteWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
  // A symbolic link is written through, not replaced.
  const std::string target = platform::LinkTarget(path);
  platform::FileStatus old;
  const FileProblem found = platform::StatusOf(target, old);
  if (found == FileProblem::Missing) return ReplaceThroughTemporary(target, nullptr, bytes);
  if (found != FileProblem::None) return found;
  if (FileProblem kind = KindProblem(old.kind); kind != FileProblem::None) return kind;
  // The temporary file would replace a read-only file just as well: keep the protection. A file
  // that nobody may write is read-only for the superuser too.
  if (old.readOnly) return FileProblem::NoPermission;
  if (FileProblem problem = platform::MayWrite(target); problem != FileProblem::None)
    return problem;
  return ReplaceThroughTemporary(target, &old, bytes);
}

void SimulateWriteError(int error) {
  simulatedWriteError = error;
}

}  // namespace quno
