// The calls on files and terminals that differ between systems, and nothing else: file_io.cpp
// builds the checked whole-file reads and the atomic replacement on them in portable C++. One
// implementation per system, chosen by the build: platform_files_posix.cpp (open, fstat, mkstemp,
// fsync, rename) and platform_files_windows.cpp (CreateFileW, GetFileType,
// GetFileInformationByHandle, FlushFileBuffers, MoveFileExW).
//
// Paths are in the file system's encoding on POSIX systems and UTF-8 on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imagestore/file_io.h"

namespace quno::platform {

// An open file, closed when it goes out of scope.
class File {
 public:
  File() = default;
  explicit File(std::intptr_t handle) : handle_(handle) {}
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File& operator=(File&& other) noexcept;

  // A descriptor on POSIX systems, a HANDLE on Windows; -1 when closed.
  std::intptr_t handle() const { return handle_; }
  // Reads at most size bytes into data; done is 0 at the end of the file.
  FileProblem Read(unsigned char* data, std::size_t size, std::size_t& done);
  // Writes some of the size bytes at data, at least one unless it fails; done says how many.
  FileProblem Write(const unsigned char* data, std::size_t size, std::size_t& done);
  // Returns when what was written is on the disk.
  FileProblem Flush();
  // Closes now, reporting the error that a delayed write may only show here. A closed file stays
  // closed.
  FileProblem Close();

 private:
  std::intptr_t handle_ = -1;
};

enum class FileKind { Regular, Folder, Other };  // Other: a device, FIFO, pipe or socket

// What the system says of an existing file.
struct FileStatus {
  FileKind kind = FileKind::Other;
  std::uintmax_t size = 0;
  // Nobody may write it: no write permission bit (the superuser included), or the read-only
  // attribute.
  bool readOnly = false;
  // What a file written in its place keeps: the permission bits, or the hidden, system and
  // not-indexed attributes.
  std::uint32_t kept = 0;
};

// Opens an existing file for reading and says what it is. Opening neither blocks (a FIFO without
// a writer) nor reads a byte, so that a device can be refused before anything moves; on Windows a
// name the system takes for a device is not opened at all.
FileProblem OpenForReading(const std::string& path, File& file, FileStatus& status);

// Says what the file at path is, following symbolic links; Missing when there is none.
FileProblem StatusOf(const std::string& path, FileStatus& status);

// Where the file at path really is, symbolic links followed; path itself when there is no file
// (or a dangling link).
std::string LinkTarget(const std::string& path);

// None when this user may write the existing file at path, otherwise why not.
FileProblem MayWrite(const std::string& path);

// Creates a new, empty, hidden file next to target, named after it, open for writing. A problem
// of the folder comes back as that of a file (Missing, NoPermission).
FileProblem CreateTemporaryBeside(const std::string& target, File& file, std::string& temporary);

// Gives a new file what the file it is to replace had (replaced: null when there is none, then
// what a new file gets: the user's default permissions, no attributes).
FileProblem CarryOver(File& file, const FileStatus* replaced);

// Puts temporary in target's place in one step: target is the old file or the new one, never
// neither.
FileProblem Replace(const std::string& temporary, const std::string& target);

void Remove(const std::string& path);

// Whether standard error is a terminal that shows quno-cli's progress line (a carriage return and
// an erase-line escape). On Windows that is a console, whose escape handling this turns on.
bool StandardErrorIsTerminal();

// The problem that a C library error number (errno) stands for: file_io.cpp defines it, for the
// POSIX calls and for simulated write errors on every system.
FileProblem ProblemOfErrno(int error);

}  // namespace quno::platform
