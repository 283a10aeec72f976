/*
 * Tests a Win32 file layer running on a POSIX host, checking results and last-error codes against
 * the Windows behaviour they expect. Each test builds its files in a fresh kit::TempWorld, calls
 * the Win32 entry points through the Opened and Open helpers, and checks side effects with
 * std::filesystem, stat and getxattr. Case tables drive the disposition, share-mode, error and
 * copy-progress tests, with one fresh world per case where state must not carry over. One test
 * starts a child process that holds a file open and coordinates with the parent through marker
 * files. Another needs a second file system under /dev/shm and skips itself when none is there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "wide_text.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A handle closed at the end of the scope.
class Opened {
 public:
  // Takes ownership of the handle; INVALID_HANDLE_VALUE, the failure result of CreateFileW, is
  // kept and never closed.
  explicit Opened(HANDLE handle) : handle_(handle) {}
  ~Opened() {
    if (valid()) CloseHandle(handle_);
  }
  // Copying is deleted so two owners can never close the same handle.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Converts the UTF-8 path to wide text and passes no security attributes and no template file, so
// each test only chooses access, sharing, disposition and flags.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileW(Wide(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Makes a single ReadFile call of at most 256 bytes, so it returns the whole rest of the file only
// for the small files these tests use; a failed read is recorded as a non-fatal failure and
// returns what was read, normally nothing.
std::string ReadAll(HANDLE file) {
  char buffer[256];
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  return std::string(buffer, read);
}

// The fatal assertions here end only this helper, not the calling test, which keeps running after
// a failed write.
void Write(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Each disposition is tried on a missing file and on one holding "old"; "" in contentAfter means
// the file exists and is empty (created or truncated), "old" means it was left as it was.
TEST(CreateFile, Dispositions) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    std::string contentAfter;  // of the file, "-" when there is none
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  // A fresh world per case keeps a file created by one case from turning the next case's missing
  // file into an existing one.
  for (const Case& c : cases) {
    kit::TempWorld world;
    std::string path = world.Path("f.txt");
    if (c.exists) world.WriteFile("f.txt", "old");
    // Seeds a value no call sets, so an ERROR_SUCCESS expectation only passes if CreateFileW
    // itself cleared the last error.
    SetLastError(12345);
    Opened file(Open(path, kReadWrite, 0, c.disposition));
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    EXPECT_EQ(file.valid(), c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    // fs::exists decides between reading the content and "-" so that cases which never create the
    // file can be compared too.
    EXPECT_EQ(fs::exists(path) ? kit::ReadFile(path) : "-", c.contentAfter);
  }
}

TEST(CreateFile, RefusesWhatWindowsRefuses) {
  kit::TempWorld world;
  std::string folder = world.Path("folder");
  fs::create_directories(folder);
  world.WriteFile("f.txt", "x");

  // Opening a folder as a file is refused with ERROR_ACCESS_DENIED.
  Opened onFolder(Open(folder, GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_FALSE(onFolder.valid());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // TRUNCATE_EXISTING needs write access, so a read-only request is rejected as a bad parameter
  // even though the file exists.
  Opened truncateWithoutWrite(Open(world.Path("f.txt"), GENERIC_READ, kShareAll, TRUNCATE_EXISTING));
  EXPECT_FALSE(truncateWithoutWrite.valid());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // 9 is none of the five dispositions used in Dispositions, and the call is expected to reject it
  // as a bad parameter.
  Opened badDisposition(Open(world.Path("f.txt"), GENERIC_READ, kShareAll, 9));
  EXPECT_FALSE(badDisposition.valid());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FileHandles, ReadWriteSeekAndResize) {
  kit::TempWorld world;
  Opened file(Open(world.Path("data.bin"), kReadWrite, FILE_SHARE_READ, CREATE_ALWAYS));
  ASSERT_TRUE(file.valid());
  Write(file.get(), "hello world");

  LARGE_INTEGER distance{};
  LARGE_INTEGER position{};
  distance.QuadPart = 6;
  // "hello world" is 11 bytes; seeking to 6 leaves "world" to read, and a second read at the end
  // succeeds with zero bytes.
  ASSERT_TRUE(SetFilePointerEx(file.get(), distance, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 6);
  EXPECT_EQ(ReadAll(file.get()), "world");
  EXPECT_EQ(ReadAll(file.get()), "");  // at the end: success with nothing read

  distance.QuadPart = -2;
  // From the end, 11 - 2 gives position 9; then moving 100 back from 9 would land below zero,
  // which is refused and leaves the call false.
  ASSERT_TRUE(SetFilePointerEx(file.get(), distance, &position, FILE_END));
  EXPECT_EQ(position.QuadPart, 9);
  distance.QuadPart = -100;
  EXPECT_FALSE(SetFilePointerEx(file.get(), distance, &position, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

  // Sizing a file by moving past its end, as a sized download file is made.
  distance.QuadPart = 3000000000LL;
  // 3000000000 is below 2^32, so GetFileSize must return it whole in the low word with a high word
  // of 0, while GetFileSizeEx gives the same size as one 64-bit value.
  ASSERT_TRUE(SetFilePointerEx(file.get(), distance, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.get()));
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file.get(), &size));
  EXPECT_EQ(size.QuadPart, 3000000000LL);
  DWORD high = 0;
  EXPECT_EQ(GetFileSize(file.get(), &high), static_cast<DWORD>(3000000000LL & 0xFFFFFFFF));
  EXPECT_EQ(high, 0u);

  // Shrinks the 3 GB file to its first 5 bytes, so reading from the start afterwards gives
  // "hello".
  EXPECT_EQ(SetFilePointer(file.get(), 5, nullptr, FILE_BEGIN), 5u);
  ASSERT_TRUE(SetEndOfFile(file.get()));
  EXPECT_EQ(GetFileSize(file.get(), nullptr), 5u);
  EXPECT_TRUE(FlushFileBuffers(file.get()));
  EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_EQ(ReadAll(file.get()), "hello");
}

TEST(FileHandles, AccessIsChecked) {
  kit::TempWorld world;
  world.WriteFile("f.txt", "abc");
  Opened reader(Open(world.Path("f.txt"), GENERIC_READ, kShareAll, OPEN_EXISTING));
  Opened writer(Open(world.Path("f.txt"), GENERIC_WRITE, kShareAll, OPEN_EXISTING));
  char buffer[4];
  DWORD count = 0;
  // Each operation is checked against the access the handle was opened with, not the file's
  // permissions: writing and resizing need write access, reading needs read access.
  EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(reader.get()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReadFile(writer.get(), buffer, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  OVERLAPPED overlapped{};
  // This handle was opened without the overlapped flag, so passing an OVERLAPPED is expected to
  // fail as a bad parameter.
  EXPECT_FALSE(ReadFile(reader.get(), buffer, 4, &count, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // A handle used after CloseHandle must fail with ERROR_INVALID_HANDLE rather than reach some
  // other file.
  HANDLE stale = Open(world.Path("f.txt"), GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_TRUE(CloseHandle(stale));
  EXPECT_FALSE(ReadFile(stale, buffer, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The second open succeeds only if each handle's share mode covers the other's access; a refused
// open must report ERROR_SHARING_VIOLATION.
TEST(ShareModes, BetweenHandles) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, kShareAll, false},        // the first does not share writing
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // the second does not share writing
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {kReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, kReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {kReadWrite, 0, GENERIC_READ, kShareAll, false},
      {GENERIC_READ, kShareAll, kReadWrite, 0, false},  // a file in use cannot be locked
      {0, 0, GENERIC_READ, kShareAll, true},            // no access claims nothing to share
  };
  // Each case gets its own world and file, and both handles close when the iteration ends, so no
  // open handle carries into the next case.
  for (const Case& c : cases) {
    kit::TempWorld world;
    std::string path = world.WriteFile("f.txt", "x");
    Opened first(Open(path, c.firstAccess, c.firstShare, OPEN_EXISTING));
    ASSERT_TRUE(first.valid());
    Opened second(Open(path, c.secondAccess, c.secondShare, OPEN_EXISTING));
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
                                    << c.secondShare);
    EXPECT_EQ(second.valid(), c.secondOpens);
    if (!c.secondOpens) {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
  }
}

// A truncating CREATE_ALWAYS blocked by a holder that shares only reading must leave the content
// untouched.
TEST(ShareModes, RefusedOpenChangesNothing) {
  kit::TempWorld world;
  std::string path = world.WriteFile("f.txt", "keep");
  Opened holder(Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  Opened truncating(Open(path, GENERIC_WRITE, kShareAll, CREATE_ALWAYS));
  EXPECT_FALSE(truncating.valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(kit::ReadFile(path), "keep");
  CloseHandle(holder.get());
  // With the holder closed, the same truncating open is now allowed.
  Opened later(Open(path, GENERIC_WRITE, kShareAll, CREATE_ALWAYS));
  EXPECT_TRUE(later.valid());
}

// Deleting or renaming a file counts as delete access, so any open handle that lacks
// FILE_SHARE_DELETE blocks both.
TEST(ShareModes, DeleteAndMoveNeedDeleteSharing) {
  kit::TempWorld world;
  std::string path = world.WriteFile("f.txt", "x");
  {
    Opened holder(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    EXPECT_FALSE(DeleteFileW(Wide(path).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileExW(Wide(path).c_str(), Wide(world.Path("g.txt")).c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(fs::exists(path));
  }
  // A handle that shares everything, deletion included, does not stop DeleteFileW.
  Opened sharing(Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_TRUE(DeleteFileW(Wide(path).c_str()));
  EXPECT_FALSE(fs::exists(path));
}

// Child side of HoldAcrossProcesses: args are the file to hold, the marker to write once it is
// open and the marker to wait for before closing it.
KIT_CHILD_MODE(hold_file_unshared) {
  HANDLE file =
      CreateFileW(Wide(args.at(0)).c_str(), kReadWrite, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Exit code 1 tells the parent the unshared open failed, so child.Wait() then fails the test.
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::ofstream(args.at(1)) << "open";
  // The wait is bounded at 20 seconds, so the child closes the file and exits even if the parent
  // never writes the release marker; the result of the wait is not checked.
  kit::WaitForFile(args.at(2), std::chrono::seconds(20));
  CloseHandle(file);
  return 0;
}

// Sharing rules must also hold between processes: while the child holds the file with share mode
// 0, this process can neither open nor delete it.
TEST(ShareModes, HoldAcrossProcesses) {
  kit::TempWorld world;
  std::string path = world.WriteFile("game.log", "x");
  auto child = kit::ChildProcess::StartMode("hold_file_unshared", {path, world.Path("opened"), world.Path("release")});
  // Waiting for the child's marker makes sure the refusals below happen while the child really
  // holds the file and do not race its open.
  ASSERT_TRUE(kit::WaitForFile(world.Path("opened")));

  Opened refused(Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_FALSE(refused.valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileW(Wide(path).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  // Writing the release marker lets the child close its handle; waiting for its exit makes sure
  // the file is free before the last open.
  world.WriteFile("release", "");
  ASSERT_EQ(child.Wait(), 0);
  Opened allowed(Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_TRUE(allowed.valid());
}

TEST(FileTimes, SetAndReadBack) {
  kit::TempWorld world;
  std::string path = world.Path("t.txt");
  // Only creation and last-write times are set; the last-access argument is null, so that time is
  // not checked.
  const FILETIME creation{0x11111100, 0x01D00000};
  const FILETIME lastWrite{0x22222200, 0x01D10000};
  {
    // The times are set through a writing handle that is closed before reading them back through a
    // new one, so the values must come from the file itself.
    Opened file(Open(path, kReadWrite, 0, CREATE_NEW));
    ASSERT_TRUE(SetFileTime(file.get(), &creation, nullptr, &lastWrite));
  }
  Opened file(Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  FILETIME readCreation{}, readAccess{}, readWrite{};
  ASSERT_TRUE(GetFileTime(file.get(), &readCreation, &readAccess, &readWrite));
  EXPECT_EQ(readCreation.dwHighDateTime, creation.dwHighDateTime);
  EXPECT_EQ(readCreation.dwLowDateTime, creation.dwLowDateTime);
  EXPECT_EQ(readWrite.dwHighDateTime, lastWrite.dwHighDateTime);
  EXPECT_EQ(readWrite.dwLowDateTime, lastWrite.dwLowDateTime);

  // The same clock as the system's: 100 ns since 1601, so the Unix epoch plus the seconds.
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // Joins the two 32-bit halves into one 64-bit tick count to compare with the stat modification
  // time.
  ULONGLONG ticks = (static_cast<ULONGLONG>(readWrite.dwHighDateTime) << 32) | readWrite.dwLowDateTime;
  EXPECT_EQ(ticks, 116444736000000000ULL + static_cast<ULONGLONG>(status.st_mtim.tv_sec) * 10000000ULL +
                       static_cast<ULONGLONG>(status.st_mtim.tv_nsec) / 100);

  WIN32_FILE_ATTRIBUTE_DATA data{};
  // The path-based query must agree with the handle-based one on the creation time.
  ASSERT_TRUE(GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.ftCreationTime.dwLowDateTime, creation.dwLowDateTime);
  EXPECT_FALSE(SetFileTime(file.get(), &creation, nullptr, nullptr));  // a read-only handle
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// The read-only attribute stands for the file's write permission bits: setting it clears every bit
// in 0222, and clearing it brings NORMAL back.
TEST(Attributes, ReadOnlyIsTheWriteBit) {
  kit::TempWorld world;
  std::string path = world.WriteFile("ro.txt", "x");
  std::wstring wide = Wide(path);
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_READONLY);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0222, 0u);

  // Refused even where the file system would allow it (root).
  Opened writer(Open(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING));
  EXPECT_FALSE(writer.valid());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Deleting a read-only file is refused too, while reading stays allowed.
  EXPECT_FALSE(DeleteFileW(wide.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Opened reader(Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_TRUE(reader.valid());

  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileW(wide.c_str()));
}

// The hidden attribute is kept in the user.win32.hidden extended attribute instead of renaming the
// entry with a leading dot.
TEST(Attributes, HiddenIsAnExtendedAttribute) {
  kit::TempWorld world;
  std::string folder = world.Path("veltrove");
  fs::create_directories(folder);
  std::wstring wide = Wide(folder);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  ASSERT_EQ(attributes, FILE_ATTRIBUTE_DIRECTORY);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  // With a null buffer and size 0, getxattr returns the value's length when the attribute exists
  // and -1 when it does not.
  EXPECT_GE(getxattr(folder.c_str(), "user.win32.hidden", nullptr, 0), 0);
  EXPECT_TRUE(fs::is_directory(folder));  // the name stays

  // A leading dot alone does not make a file hidden.
  world.WriteFile(".dotted", "");
  EXPECT_EQ(GetFileAttributesW(Wide(world.Path(".dotted")).c_str()), FILE_ATTRIBUTE_NORMAL);

  // Setting NORMAL removes HIDDEN but keeps DIRECTORY, which stays set for as long as the entry is
  // a folder.
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Attributes, CreateAlwaysKeepsAHiddenFileUnlessAskedToHide) {
  kit::TempWorld world;
  std::string path = world.WriteFile("h.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
  // CREATE_ALWAYS on a hidden file is refused unless the request also asks for HIDDEN; with it the
  // open succeeds.
  Opened plain(Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(plain.valid());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Opened hidden(Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(hidden.valid());

  // Creating a file as read-only still gives a writing handle; the attribute only limits later
  // opens.
  Opened created(
      Open(world.Path("new.txt"), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(created.valid());
  Write(created.get(), "still writable through this handle");
  EXPECT_EQ(GetFileAttributesW(Wide(world.Path("new.txt")).c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
}

TEST(Errors, MissingPathsAndBadNames) {
  kit::TempWorld world;
  fs::create_directories(world.Path("dir"));
  world.WriteFile("dir/file", "x");
  // A 300-character name is longer than one name may be, so it fails with
  // ERROR_FILENAME_EXCED_RANGE.
  const std::string longName(300, 'a');
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {world.Path("dir/missing.txt"), ERROR_FILE_NOT_FOUND},
      {world.root() + "/nodir/missing.txt", ERROR_PATH_NOT_FOUND},
      {world.Path("dir/file/below"), ERROR_PATH_NOT_FOUND},
      {world.Path("dir/" + longName), ERROR_FILENAME_EXCED_RANGE},
      {world.Path("dir/a?b"), ERROR_INVALID_NAME},
      {world.Path("dir/a|b"), ERROR_INVALID_NAME},
      {world.Path("dir/a:b"), ERROR_INVALID_NAME},
      {"", ERROR_PATH_NOT_FOUND},
      {"Q:\\nowhere\\x.txt", ERROR_PATH_NOT_FOUND},  // a drive the table lacks
  };
  // Each bad path must give the same error through CreateFileW, GetFileAttributesW and
  // DeleteFileW.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 80));
    std::wstring wide = Wide(c.path);
    Opened file(CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(DeleteFileW(wide.c_str()));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null path is treated like an empty one and reports ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The length limit also holds when creating, not only when opening.
  Opened created(Open(world.Path("dir/" + longName), kReadWrite, 0, CREATE_NEW));
  EXPECT_FALSE(created.valid());
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST(Paths, BackslashesSeparateAndDotsResolveByText) {
  kit::TempWorld world;
  fs::create_directories(world.Path("a/b"));
  // Dots are resolved in the text before the host path is built: a\b\..\notyet\..\b becomes
  // a\notyet\..\b and then a\b, so notyet never has to exist.
  std::wstring windowsStyle = Wide(world.root()) + L"\\a\\b\\..\\notyet\\..\\b\\f.txt";
  Opened file(CreateFileW(windowsStyle.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  ASSERT_TRUE(file.valid());
  EXPECT_TRUE(fs::exists(world.Path("a/b/f.txt")));
}

TEST(Directories, CreateAndRemove) {
  kit::TempWorld world;
  std::wstring folder = Wide(world.Path("d"));
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  // Creating a folder again fails with ERROR_ALREADY_EXISTS, and a missing parent fails with
  // ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryW(Wide(world.root() + "/none/d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  world.WriteFile("d/inner.txt", "x");
  // RemoveDirectoryW refuses a folder with content and refuses a file, while DeleteFileW refuses a
  // folder.
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(Wide(world.Path("d/inner.txt")).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(DeleteFileW(folder.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(DeleteFileW(Wide(world.Path("d/inner.txt")).c_str()));
  // A trailing backslash on the folder's name is accepted; removing it again then reports
  // ERROR_FILE_NOT_FOUND.
  EXPECT_TRUE(RemoveDirectoryW((folder + L"\\").c_str()));
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(MoveFile, ReplaceRules) {
  kit::TempWorld world;
  std::wstring from = Wide(world.WriteFile("from.txt", "new"));
  std::wstring to = Wide(world.WriteFile("to.txt", "old"));
  // Without MOVEFILE_REPLACE_EXISTING an existing target is kept and the move fails.
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(kit::ReadFile(world.Path("to.txt")), "old");

  // A read-only target blocks replacement even with the replace flag, until its attribute is
  // cleared again.
  ASSERT_TRUE(SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL));

  ASSERT_TRUE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(kit::ReadFile(world.Path("to.txt")), "new");
  EXPECT_FALSE(fs::exists(world.Path("from.txt")));
  // The source is gone after a successful move, so the same move a second time reports
  // ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  fs::create_directories(world.Path("folder/inner"));
  // A folder is renamed along with its content.
  ASSERT_TRUE(MoveFileExW(Wide(world.Path("folder")).c_str(), Wide(world.Path("moved")).c_str(), 0));
  EXPECT_TRUE(fs::is_directory(world.Path("moved/inner")));
  // A file cannot replace a folder, even with the replace flag.
  EXPECT_FALSE(MoveFileExW(to.c_str(), Wide(world.Path("moved")).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(MoveFileExW(to.c_str(), Wide(world.root() + "/nodir/x").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A folder on a second file system (tmpfs), removed with the test.
class OtherFileSystem {
 public:
  // mkdtemp fills in the X's of the pattern in place; on failure folder_ stays empty, so
  // DiffersFrom returns false and the test using it skips.
  OtherFileSystem() {
    std::string pattern = "/dev/shm/dvfiles-XXXXXX";
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  // Cleanup uses the error_code overload so the destructor never throws.
  ~OtherFileSystem() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  OtherFileSystem(const OtherFileSystem&) = delete;
  OtherFileSystem& operator=(const OtherFileSystem&) = delete;
  // True only when the folder exists and lies on another device than path, compared by st_dev.
  bool DiffersFrom(const std::string& path) const {
    struct stat here {
    }, there{};
    return !folder_.empty() && stat(path.c_str(), &here) == 0 && stat(folder_.c_str(), &there) == 0 &&
           here.st_dev != there.st_dev;
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

TEST(MoveFile, AcrossFileSystemsOnlyWithCopyAllowed) {
  kit::TempWorld world;
  OtherFileSystem other;
  if (!other.DiffersFrom(world.root())) GTEST_SKIP() << "no second file system at /dev/shm";
  std::string source = world.WriteFile("pkg.zip", "package bytes");
  // A mode other than the default, so the check after the copying move shows that the permissions
  // travelled with the file.
  ASSERT_EQ(chmod(source.c_str(), 0750), 0);
  FILETIME lastWrite{};
  {
    Opened file(Open(source, GENERIC_READ, kShareAll, OPEN_EXISTING));
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &lastWrite));
  }
  std::wstring from = Wide(source);
  std::wstring to = Wide(other.Path("pkg.zip"));

  // Across devices a plain rename cannot work, so without MOVEFILE_COPY_ALLOWED the move fails and
  // the source stays.
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
  EXPECT_TRUE(fs::exists(source));

  // With copying allowed the file is copied and the source removed, keeping content, mode and
  // last-write time.
  ASSERT_TRUE(MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(kit::ReadFile(other.Path("pkg.zip")), "package bytes");
  struct stat status {};
  ASSERT_EQ(stat(other.Path("pkg.zip").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0750u);
  Opened moved(Open(other.Path("pkg.zip"), GENERIC_READ, kShareAll, OPEN_EXISTING));
  FILETIME movedWrite{};
  ASSERT_TRUE(GetFileTime(moved.get(), nullptr, nullptr, &movedWrite));
  EXPECT_EQ(movedWrite.dwLowDateTime, lastWrite.dwLowDateTime);

  fs::create_directories(world.Path("folder"));
  // Folders are refused across devices even when copying is allowed.
  EXPECT_FALSE(
      MoveFileExW(Wide(world.Path("folder")).c_str(), Wide(other.Path("folder")).c_str(), MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
}

TEST(CopyFile, ExistingTargetsAndWhatIsCopied) {
  kit::TempWorld world;
  std::wstring source = Wide(world.WriteFile("src.txt", "content"));
  std::wstring target = Wide(world.WriteFile("dst.txt", "previous"));
  // TRUE as the last argument fails when the target exists and leaves its content as it was.
  EXPECT_FALSE(CopyFileW(source.c_str(), target.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(kit::ReadFile(world.Path("dst.txt")), "previous");

  // The copy takes the source's attributes and last-write time, so the target ends up hidden with
  // the same time.
  ASSERT_TRUE(SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE));
  EXPECT_EQ(kit::ReadFile(world.Path("dst.txt")), "content");
  EXPECT_EQ(GetFileAttributesW(target.c_str()), FILE_ATTRIBUTE_HIDDEN);
  WIN32_FILE_ATTRIBUTE_DATA copied{}, original{};
  ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &copied));
  ASSERT_TRUE(GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &original));
  EXPECT_EQ(copied.ftLastWriteTime.dwLowDateTime, original.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(copied.ftLastWriteTime.dwHighDateTime, original.ftLastWriteTime.dwHighDateTime);

  // A read-only target cannot be overwritten, and a missing source reports ERROR_FILE_NOT_FOUND.
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(CopyFileW(source.c_str(), target.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CopyFileW(Wide(world.Path("none.txt")).c_str(), target.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // A file another handle is writing cannot be copied, as on Windows.
  Opened writer(Open(world.Path("src.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
  EXPECT_FALSE(CopyFileW(source.c_str(), Wide(world.Path("third.txt")).c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(fs::exists(world.Path("third.txt")));
}

// What the progress routine hears and how it, or the cancel flag, ends a copy between chunks.
struct ChunkLog {
  // One entry per callback, in the order heard; the tests compare the whole list.
  std::vector<std::pair<DWORD, LONGLONG>> calls;  // reason, bytes copied so far
  int answerAt = -1;                              // the call that answers answer; the others continue
  DWORD answer = PROGRESS_CONTINUE;
  bool raiseFlagAt = false;  // at that call, set the cancel flag instead
  BOOL cancel = FALSE;
};

// The file is 204800 bytes, so every call must report that total; the call whose index (count of
// calls so far minus one) equals answerAt returns answer, or sets cancel and continues when
// raiseFlagAt is set.
DWORD LogChunk(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD reason, HANDLE,
               HANDLE, LPVOID data) {
  auto& log = *static_cast<ChunkLog*>(data);
  EXPECT_EQ(total.QuadPart, 204800);
  log.calls.emplace_back(reason, done.QuadPart);
  if (static_cast<int>(log.calls.size()) - 1 != log.answerAt) return PROGRESS_CONTINUE;
  if (!log.raiseFlagAt) return log.answer;
  // The copy is expected to see the raised flag only after this callback returns, so it still ends
  // at a boundary between chunks.
  log.cancel = TRUE;
  return PROGRESS_CONTINUE;
}

TEST(CopyFileEx, ProgressAfterEachChunkAndAnEndBetweenChunks) {
  constexpr DWORD kSwitch = CALLBACK_STREAM_SWITCH;
  constexpr DWORD kChunk = CALLBACK_CHUNK_FINISHED;
  // 204800 bytes are three full 65536-byte chunks (196608) and a last one of 8192, each reported
  // as a running total after a stream-switch call at 0.
  const std::vector<std::pair<DWORD, LONGLONG>> all{
      {kSwitch, 0}, {kChunk, 65536}, {kChunk, 131072}, {kChunk, 196608}, {kChunk, 204800}};
  struct Case {
    const char* name;
    int answerAt;
    DWORD answer;
    bool raiseFlag;
    size_t calls;  // of all, heard before the end
    bool copied;
  } cases[] = {
      {"continued to the end", -1, PROGRESS_CONTINUE, false, 5, true},
      {"cancelled after the second chunk", 2, PROGRESS_CANCEL, false, 3, false},
      {"stopped before the first chunk", 0, PROGRESS_STOP, false, 1, false},
      {"quiet from the start", 0, PROGRESS_QUIET, false, 1, true},
      {"the flag raised after the first chunk", 1, PROGRESS_CONTINUE, true, 2, false},
  };
  kit::TempWorld world;
  const std::string content(204800, 'c');
  const std::wstring source = Wide(world.WriteFile("src.bin", content));
  const std::wstring target = Wide(world.Path("dst.bin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's target so "not copied" can be checked as the target not existing.
    fs::remove(world.Path("dst.bin"));
    ChunkLog log;
    log.answerAt = c.answerAt;
    log.answer = c.answer;
    log.raiseFlagAt = c.raiseFlag;
    // The cancel flag lives inside the log, so LogChunk can raise it through the data pointer.
    const BOOL result = CopyFileExW(source.c_str(), target.c_str(), LogChunk, &log, &log.cancel, 0);
    EXPECT_EQ(result != FALSE, c.copied);
    EXPECT_EQ(log.calls, decltype(all)(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.calls)));
    if (c.copied) {
      EXPECT_EQ(kit::ReadFile(world.Path("dst.bin")), content);
    } else {
      // An ended copy reports ERROR_REQUEST_ABORTED and leaves no partial target.
      EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
      EXPECT_FALSE(fs::exists(world.Path("dst.bin")));
    }
  }

  world.WriteFile("dst.bin", "previous");
  EXPECT_FALSE(CopyFileExW(source.c_str(), target.c_str(), nullptr, nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(kit::ReadFile(world.Path("dst.bin")), "previous");
  // A flag value the call is expected to reject as a bad parameter.
  EXPECT_FALSE(CopyFileExW(source.c_str(), target.c_str(), nullptr, nullptr, nullptr, 0x800));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Without a progress routine and with no flags, an existing target is overwritten.
  ASSERT_TRUE(CopyFileExW(source.c_str(), target.c_str(), nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(kit::ReadFile(world.Path("dst.bin")), content);
}

}  // namespace
