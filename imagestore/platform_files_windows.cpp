// The Win32 side of platform_files.h. Paths come as UTF-8 and go to the system's wide calls as
// UTF-16. What POSIX calls a special file is a device: a name the system takes for one is
// refused before it is opened, and anything else that GetFileType does not find on a disk (a pipe)
// once it is open. Permissions are the read-only attribute, which is refused,
// and the access the system grants when the file is opened for writing; a replacement keeps the
// old file's hidden, system and not-indexed attributes (not its access control list, as the
// POSIX side keeps the permission bits, not extended attributes).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <random>

#include "imagestore/platform_files.h"

namespace quno::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;
// ReadFile and WriteFile count in 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

FileProblem ProblemOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return FileProblem::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileProblem::NoPermission;
    case ERROR_PIPE_BUSY:  // a pipe whose every instance is taken
      return FileProblem::NotRegular;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return FileProblem::DiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return FileProblem::OutOfMemory;
    default:
      return FileProblem::Other;
  }
}

FileProblem LastProblem() {
  return ProblemOf(::GetLastError());
}

HANDLE HandleOf(const File& file) {
  return reinterpret_cast<HANDLE>(file.handle());
}

File FileOf(HANDLE handle) {
  return File(handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle));
}

// UTF-8 to UTF-16. Text that is not UTF-8, or holds a zero, names no file: it becomes a name
// that none can have.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0 || text.find('\0') != std::string::npos) return L"<>";
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
  return narrow;
}

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// \\.\ (or //./) names devices and pipes, never a file.
bool InDeviceNamespace(const std::wstring& path) {
  return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == L'.' &&
         IsSeparator(path[3]);
}

// A device by its namespace or by a DOS device name (NUL, CON, COM1, also "folder\nul.bmp"),
// which the system's full path turns into \\.\NUL: such a name is refused before it is opened,
// since opening a serial port or the console may wait or fail, and a raw disk or volume would
// even look like a file on a disk.
bool NamesADevice(const std::wstring& path) {
  if (InDeviceNamespace(path)) return true;
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) return false;
    if (size < full.size()) {
      full.resize(size);
      return InDeviceNamespace(full);
    }
    full.resize(size);
  }
}

// Where the name starts after the folder: after the last separator, or after a drive ("C:name").
std::size_t NameStart(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) return separator + 1;
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

FileProblem Describe(HANDLE handle, FileStatus& status) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    status = FileStatus{};  // a character device or a pipe
    return FileProblem::None;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return LastProblem();
  const DWORD attributes = info.dwFileAttributes;
  status.kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
  status.size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  status.kept = attributes & kKeptAttributes;
  return FileProblem::None;
}

// Opens what path names, following links, only to look at it: files, folders and devices.
HANDLE OpenToLookAt(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Six letters or digits, so that two programs saving the same name use two temporary files.
std::string RandomSuffix() {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uint64_t bits = (std::uint64_t{device()} << 32) ^ device();
  std::string suffix;
  for (int i = 0; i < 6; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return suffix;
}

}  // namespace

FileProblem File::Read(unsigned char* data, std::size_t size, std::size_t& done) {
  DWORD n = 0;
  if (!::ReadFile(HandleOf(*this), data, static_cast<DWORD>(std::min(size, kLargestTransfer)), &n,
                  nullptr))
    return LastProblem();
  done = n;
  return FileProblem::None;
}

FileProblem File::Write(const unsigned char* data, std::size_t size, std::size_t& done) {
  DWORD n = 0;
  if (!::WriteFile(HandleOf(*this), data, static_cast<DWORD>(std::min(size, kLargestTransfer)), &n,
                   nullptr))
    return LastProblem();
  if (n == 0 && size > 0) return FileProblem::Other;
  done = n;
  return FileProblem::None;
}

FileProblem File::Flush() {
  return ::FlushFileBuffers(HandleOf(*this)) ? FileProblem::None : LastProblem();
}

FileProblem File::Close() {
  if (handle_ == -1) return FileProblem::None;
  const BOOL closed = ::CloseHandle(HandleOf(*this));
  handle_ = -1;
  return closed ? FileProblem::None : LastProblem();
}

FileProblem OpenForReading(const std::string& path, File& file, FileStatus& status) {
  const std::wstring wide = Wide(path);
  if (NamesADevice(wide)) {
    status = FileStatus{};
    return FileProblem::None;
  }
  file = FileOf(::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.handle() != -1) return Describe(HandleOf(file), status);
  // A folder does not open as a file: the system says only that access was denied.
  const DWORD error = ::GetLastError();
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    status.kind = FileKind::Folder;
    return FileProblem::None;
  }
  return ProblemOf(error);
}

FileProblem StatusOf(const std::string& path, FileStatus& status) {
  const std::wstring wide = Wide(path);
  if (NamesADevice(wide)) {
    status = FileStatus{};
    return FileProblem::None;
  }
  const File file = FileOf(OpenToLookAt(wide));
  if (file.handle() == -1) return LastProblem();
  return Describe(HandleOf(file), status);
}

// The final path of any existing file, not only of one marked as a reparse point: a symbolic link
// of the file system Wine runs on looks like the file it points to.
std::string LinkTarget(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (NamesADevice(wide)) return path;
  const File file = FileOf(OpenToLookAt(wide));
  if (file.handle() == -1) return path;
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetFinalPathNameByHandleW(HandleOf(file), target.data(),
                                                   static_cast<DWORD>(target.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return path;
    if (size < target.size()) {
      target.resize(size);
      return Utf8(target);  // \\?\C:\..., which the wide calls take as it is
    }
    target.resize(size);
  }
}

FileProblem MayWrite(const std::string& path) {
  // Opening an existing file for writing changes nothing in it.
  const File file = FileOf(::CreateFileW(Wide(path).c_str(), FILE_WRITE_DATA, kShareAll, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
  return file.handle() != -1 ? FileProblem::None : LastProblem();
}

FileProblem CreateTemporaryBeside(const std::string& target, File& file, std::string& temporary) {
  const std::size_t nameStart = NameStart(target);
  const std::string stem = target.substr(0, nameStart) + "." + target.substr(nameStart) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + RandomSuffix();
    // Shared with nobody until it is complete.
    file = FileOf(::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (file.handle() != -1) {
      temporary = name;
      return FileProblem::None;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return ProblemOf(error);
  }
  return FileProblem::Other;
}

FileProblem CarryOver(File& file, const FileStatus* replaced) {
  // Zero times leave them as they are. A file just written is due for backup (archive); the
  // temporary file's hidden attribute goes unless the old file had it.
  FILE_BASIC_INFO info{};
  info.FileAttributes = FILE_ATTRIBUTE_ARCHIVE | (replaced ? replaced->kept : 0);
  return ::SetFileInformationByHandle(HandleOf(file), FileBasicInfo, &info, sizeof info)
             ? FileProblem::None
             : LastProblem();
}

FileProblem Replace(const std::string& temporary, const std::string& target) {
  // One rename that replaces the old file, on the disk before it returns.
  return ::MoveFileExW(Wide(temporary).c_str(), Wide(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? FileProblem::None
             : LastProblem();
}

void Remove(const std::string& path) {
  ::DeleteFileW(Wide(path).c_str());
}

bool StandardErrorIsTerminal() {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error == nullptr || error == INVALID_HANDLE_VALUE || !::GetConsoleMode(error, &mode))
    return false;  // a file, a pipe or NUL
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
         ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace quno::platform
