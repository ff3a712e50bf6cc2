// The whole-file reads and the atomic replacement, with nothing but the standard library around
// them, so that the same suite runs on Linux and, built with MinGW-w64, on Windows (or under
// Wine). FIFOs, read-only folders and full disks are prepared with POSIX calls in the image
// store's, the image files' and quno-cli's suites.
#include "imagestore/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quno {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const Bytes kOld = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
const Bytes kNew = {'n', 'e', 'w'};

// A path as the file functions take it: UTF-8 on Windows, the bytes of the name elsewhere.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("quno-file-io-" + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override {
    SimulateWriteError(0);
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  fs::path PathOf(const fs::path& name) const { return folder_ / name; }
  std::string Path(const fs::path& name) const { return Utf8(PathOf(name)); }

  void Put(const fs::path& name, const Bytes& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  Bytes Contents(const fs::path& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every name in the folder, hidden ones too: a temporary file left behind shows here.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      names.insert(Utf8(entry.path().filename()));
    return names;
  }

  fs::path folder_;
};

TEST_F(FileIo, ReadsAWholeFileOfAtMostTheLimit) {
  Put("image.bmp", kOld);
  Bytes bytes;
  EXPECT_EQ(ReadWholeFile(Path("image.bmp"), kOld.size(), bytes), FileProblem::None);
  EXPECT_EQ(bytes, kOld);
  // Failures leave the bytes as they were.
  EXPECT_EQ(ReadWholeFile(Path("image.bmp"), kOld.size() - 1, bytes), FileProblem::TooLarge);
  EXPECT_EQ(ReadWholeFile(Path("missing.bmp"), 100, bytes), FileProblem::Missing);
  EXPECT_EQ(ReadWholeFile(Path("missing/image.bmp"), 100, bytes), FileProblem::Missing);
  EXPECT_EQ(bytes, kOld);
  Put("empty.bmp", {});
  EXPECT_EQ(ReadWholeFile(Path("empty.bmp"), 100, bytes), FileProblem::None);
  EXPECT_EQ(bytes, Bytes{});
}

// The new contents take the old file's place whole, under its name, and nothing else is left in
// the folder. Names are Unicode on every system.
TEST_F(FileIo, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
  for (const fs::path& name : {fs::path("image.bmp"), fs::path(u8"图像 1.bmp")}) {
    SCOPED_TRACE(Utf8(name));
    EXPECT_EQ(WriteWholeFile(Path(name), kOld), FileProblem::None);
    EXPECT_EQ(Contents(name), kOld);
    EXPECT_EQ(WriteWholeFile(Path(name), kNew), FileProblem::None);
    EXPECT_EQ(Contents(name), kNew);
    EXPECT_EQ(Entries(), std::set<std::string>{Utf8(name)});
    fs::remove(PathOf(name));
  }
  EXPECT_EQ(WriteWholeFile(Path("missing/image.bmp"), kNew), FileProblem::NoFolder);
  EXPECT_TRUE(Entries().empty());
}

// A write that fails (here a full disk) leaves an old file as it was and no temporary file, and
// makes no file where there was none.
TEST_F(FileIo, AFailedWriteLeavesTheOldFileAndNothingElse) {
  Put("image.bmp", kOld);
  SimulateWriteError(ENOSPC);
  EXPECT_EQ(WriteWholeFile(Path("image.bmp"), kNew), FileProblem::DiskFull);
  EXPECT_EQ(Contents("image.bmp"), kOld);
  SimulateWriteError(EIO);
  EXPECT_EQ(WriteWholeFile(Path("new.bmp"), kNew), FileProblem::Other);
  EXPECT_EQ(Entries(), std::set<std::string>{"image.bmp"});
}

// A folder or a device is refused before a byte moves: a device read would never end or fill the
// memory, a device written would not become a file.
TEST_F(FileIo, FoldersAndDevicesAreRefused) {
  struct Case {
    std::string path;
    FileProblem problem;
  };
  const std::vector<Case> cases = {
      {Utf8(folder_), FileProblem::Folder},
#ifdef _WIN32
      {"NUL", FileProblem::NotRegular},
      {"CON", FileProblem::NotRegular},
      {"COM1", FileProblem::NotRegular},
      {Path("nul"), FileProblem::NotRegular},  // a device name in any folder
      {"\\\\.\\NUL", FileProblem::NotRegular},
#else
      {"/dev/null", FileProblem::NotRegular},
      {"/dev/zero", FileProblem::NotRegular},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Bytes bytes = kOld;
    EXPECT_EQ(ReadWholeFile(c.path, 1 << 20, bytes), c.problem);
    EXPECT_EQ(bytes, kOld);
    EXPECT_EQ(WriteWholeFile(c.path, kNew), c.problem);
  }
  EXPECT_TRUE(Entries().empty());
}

// A read-only file (no write permission for anyone, the superuser included; on Windows the
// read-only attribute) is not replaced, although its folder may be written.
TEST_F(FileIo, AReadOnlyFileIsRefusedAndKeptAsItWas) {
  Put("image.bmp", kOld);
  fs::permissions(PathOf("image.bmp"), fs::perms::all, fs::perm_options::remove);
  fs::permissions(PathOf("image.bmp"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(WriteWholeFile(Path("image.bmp"), kNew), FileProblem::NoPermission);
  EXPECT_EQ(Contents("image.bmp"), kOld);
  EXPECT_EQ(Entries(), std::set<std::string>{"image.bmp"});
  Bytes bytes;
  EXPECT_EQ(ReadWholeFile(Path("image.bmp"), 100, bytes), FileProblem::None);
  EXPECT_EQ(bytes, kOld);
}

// The replacement keeps what protected or marked the old file: its permission bits, on Windows
// its hidden and system attributes. A new file gets neither the temporary file's hidden attribute
// nor permissions beyond the user's default.
TEST_F(FileIo, AReplacedFileKeepsItsPermissionsOrAttributes) {
  Put("image.bmp", kOld);
#ifdef _WIN32
  const std::wstring path = PathOf("image.bmp").wstring();
  const DWORD marked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), marked));
  EXPECT_EQ(WriteWholeFile(Path("image.bmp"), kNew), FileProblem::None);
  EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (marked | FILE_ATTRIBUTE_READONLY), marked);
  EXPECT_EQ(WriteWholeFile(Path("new.bmp"), kNew), FileProblem::None);
  EXPECT_EQ(::GetFileAttributesW(PathOf("new.bmp").wstring().c_str()) & marked, 0u);
#else
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(PathOf("image.bmp"), kept);
  EXPECT_EQ(WriteWholeFile(Path("image.bmp"), kNew), FileProblem::None);
  EXPECT_EQ(fs::status(PathOf("image.bmp")).permissions(), kept);
  EXPECT_EQ(WriteWholeFile(Path("new.bmp"), kNew), FileProblem::None);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(PathOf("new.bmp")).permissions(), static_cast<fs::perms>(0666 & ~mask));
#endif
  EXPECT_EQ(Contents("image.bmp"), kNew);
}

#ifdef _WIN32
// Windows gives symbolic links to administrators and in developer mode; Wine's stub makes none.
bool IsSymbolicLink(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.wstring().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
bool MakeSymbolicLink(const fs::path& target, const fs::path& link) {
  return ::CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
         IsSymbolicLink(link);
}
#else
bool MakeSymbolicLink(const fs::path& target, const fs::path& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}
bool IsSymbolicLink(const fs::path& path) {
  return fs::is_symlink(path);
}
#endif

// Writing through a symbolic link replaces the file it points to; the link stays a link.
TEST_F(FileIo, ASymbolicLinkStaysALinkToTheReplacedFile) {
  fs::create_directory(PathOf("real"));
  Put("real/image.bmp", kOld);
  if (!MakeSymbolicLink(PathOf("real/image.bmp"), PathOf("link.bmp")))
    GTEST_SKIP() << "symbolic links cannot be made here";
  EXPECT_EQ(WriteWholeFile(Path("link.bmp"), kNew), FileProblem::None);
  EXPECT_TRUE(IsSymbolicLink(PathOf("link.bmp")));
  EXPECT_EQ(Contents("real/image.bmp"), kNew);
  EXPECT_EQ(Entries(), (std::set<std::string>{"link.bmp", "real"}));
}

}  // namespace
}  // namespace quno
