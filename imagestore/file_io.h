// Whole-file reads and writes for the image store and quno-cli, with the system's reason when they
// fail. Only regular files are read or replaced: a device or a FIFO is refused before a byte
// moves, so that /dev/zero cannot fill the memory, a FIFO cannot block the program and saving
// cannot turn a device node into a file. Paths are in the file system's encoding on POSIX systems
// and UTF-8 on Windows. Portable C++ on the calls of platform_files.h.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quno {

enum class FileProblem {
  None,
  Missing,             // no such file
  Folder,              // the path names a folder
  NotRegular,          // a device, FIFO or socket
  NoPermission,        // reading or writing is not allowed (also a read-only file system)
  FolderNoPermission,  // the folder to write into may not be written
  TooLarge,            // larger than the caller accepts
  OutOfMemory,         // no memory for the contents
  NoFolder,            // the folder to write into does not exist
  DiskFull,            // no space left (also a quota exceeded)
  Other,
};

// Reads a whole regular file of at most maxBytes into bytes; bytes is unchanged on failure.
FileProblem ReadWholeFile(const std::string& path, std::size_t maxBytes,
                          std::vector<unsigned char>& bytes);

// Writes bytes as the file at path, through a temporary file in the same folder that replaces the
// target only when it is complete, so that a failure leaves any old file as it was. An existing
// target must be a regular file that may be written; it keeps its permissions, and a symbolic
// link keeps pointing to it.
FileProblem WriteWholeFile(const std::string& path, std::span<const unsigned char> bytes);

// For tests: the next write of file contents fails with the C library error `error` (for example
// ENOSPC, a full disk), on every system.
void SimulateWriteError(int error);

}  // namespace quno
