/*
 * Tests a Win32 drive layer that maps drive letters to host folders from the DV_WIN32_DRIVES
 * environment variable. The table is a ';'-separated list of "Letter:=path" entries, each with an
 * optional ",kind" flag. As the expected lists show, X, Y and Z don't appear, and the later D:
 * entry doesn't replace the first. The tests check the drive list and kinds,
 * GetLogicalDriveStringsW's buffer rules, free space and volume data compared with statvfs, and
 * file calls on drive paths landing in the mapped folders.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A world with drives: C: the root, D: and F: fixed folders (F: reporting remote storage),
// E: removable, G: a CD drive whose folder is missing; broken entries in between.
class DriveWorld : public testing::Test {
 protected:
  // G's folder is never created, so G: is listed but not ready.
  void SetUp() override {
    for (const char* folder : {"d", "e", "f"}) fs::create_directories(world_.Path(folder));
    world_.SetEnv("DV_WIN32_DRIVES", "C:=/;d:=" + world_.Path("d") + "/;E:=" + world_.Path("e") + ",removable;" +
                                         "F:=" + world_.Path("f") + ",remote-storage;G:=" + world_.Path("g") +
                                         ",cdrom;X=/x;Y:=relative;Z:=/z,bogus;D:=/shadowed;");
  }
  kit::TempWorld world_;
};

// The roots the way the launcher reads them: a zeroed buffer of 81 units, four units per root.
std::vector<std::wstring> RootsInFours() {
  // The call is offered 80 units while the 81st stays zero, so the loop always meets a terminator.
  // Each root, "C:/" plus its NUL, takes 4 units, so 5 roots use 20.
  wchar_t buffer[81] = {};
  DWORD length = GetLogicalDriveStringsW(80, buffer);
  std::vector<std::wstring> roots;
  for (DWORD i = 0; i < length && buffer[i]; i += 4) roots.emplace_back(buffer + i);
  return roots;
}

TEST(Drives, DefaultTableIsTheRootAsC) {
  kit::TempWorld world;
  // An empty table value leaves only C:, mapped to the root; a null root also reports fixed.
  world.SetEnv("DV_WIN32_DRIVES", "");
  EXPECT_EQ(RootsInFours(), std::vector<std::wstring>{L"C:/"});
  EXPECT_EQ(GetDriveTypeW(L"C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(nullptr), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(L"D:\\"), DRIVE_NO_ROOT_DIR);
}

TEST_F(DriveWorld, ListAndKinds) {
  EXPECT_EQ(RootsInFours(), (std::vector<std::wstring>{L"C:/", L"D:/", L"E:/", L"F:/", L"G:/"}));
  // Letters match in either case, and "c:" and "d:/" count as roots. Remote storage still reports
  // as fixed. A path below a root or an empty string is not a root, and X: is absent from the
  // table.
  struct Case {
    const wchar_t* root;
    UINT type;
  } cases[] = {
      {L"C:\\", DRIVE_FIXED},       {L"c:", DRIVE_FIXED},
      {L"d:/", DRIVE_FIXED},        {L"E:\\", DRIVE_REMOVABLE},
      {L"F:\\", DRIVE_FIXED},       {L"G:\\", DRIVE_CDROM},
      {L"X:\\", DRIVE_NO_ROOT_DIR}, {L"C:\\Windows", DRIVE_NO_ROOT_DIR},
      {L"", DRIVE_NO_ROOT_DIR},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDriveTypeW(c.root), c.type) << c.root;
}

TEST_F(DriveWorld, DriveStringBufferRules) {
  // Five roots of 4 units plus the closing NUL make 21. A size of 0 or 20 returns that needed size
  // and leaves the buffer untouched, while 21 fills the buffer and returns 20, the length without
  // the last NUL.
  const std::wstring expected(L"C:/\0D:/\0E:/\0F:/\0G:/\0\0", 21);
  EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), 21u);
  std::wstring buffer(21, L'x');
  EXPECT_EQ(GetLogicalDriveStringsW(20, buffer.data()), 21u);
  EXPECT_EQ(buffer, std::wstring(21, L'x'));
  EXPECT_EQ(GetLogicalDriveStringsW(21, buffer.data()), 20u);
  EXPECT_EQ(buffer, expected);
}

TEST_F(DriveWorld, FreeSpaceComesFromTheFolder) {
  struct statvfs volume {};
  ASSERT_EQ(statvfs(world_.Path("d").c_str(), &volume), 0);
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &available, &total, &free));
  // The total must equal f_blocks * f_frsize of the mapped host folder.
  EXPECT_EQ(total.QuadPart, static_cast<ULONGLONG>(volume.f_blocks) * volume.f_frsize);
  EXPECT_GT(available.QuadPart, 0u);
  EXPECT_GE(free.QuadPart, available.QuadPart);
  fs::create_directories(world_.Path("d/Games"));
  // A subfolder or a null path also resolves. The failures below tell apart a listed drive whose
  // folder is missing, an unknown letter, a missing folder and a plain file.
  EXPECT_TRUE(GetDiskFreeSpaceExW(L"D:\\Games\\", &available, nullptr, nullptr));
  EXPECT_TRUE(GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr));

  EXPECT_FALSE(GetDiskFreeSpaceExW(L"G:\\", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"Q:\\", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"D:\\none\\", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  world_.WriteFile("d/file", "");
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"D:\\file", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST_F(DriveWorld, VolumeInformation) {
  DWORD serial = 0, longest = 0, flags = 0;
  wchar_t volume[MAX_PATH], system[MAX_PATH];
  ASSERT_TRUE(GetVolumeInformationW(L"D:\\", volume, MAX_PATH, &serial, &longest, &flags, system, MAX_PATH));
  EXPECT_EQ(std::wstring(volume), L"");
  EXPECT_FALSE(std::wstring(system).empty());
  // D: reports an empty label, 255-character names and kept case. The remote-storage flag is set
  // only for F:, and the serial is the low 32 bits of f_fsid.
  EXPECT_EQ(longest, 255u);
  EXPECT_EQ(flags & FILE_SUPPORTS_REMOTE_STORAGE, 0u);
  EXPECT_NE(flags & FILE_CASE_PRESERVED_NAMES, 0u);
  struct statvfs native {};
  ASSERT_EQ(statvfs(world_.Path("d").c_str(), &native), 0);
  EXPECT_EQ(serial, static_cast<DWORD>(native.f_fsid & 0xFFFFFFFF));

  ASSERT_TRUE(GetVolumeInformationW(L"F:\\", nullptr, 0, nullptr, nullptr, &flags, nullptr, 0));
  EXPECT_NE(flags & FILE_SUPPORTS_REMOTE_STORAGE, 0u);

  struct Case {
    const wchar_t* root;
    DWORD error;
  } failures[] = {
      {L"D:\\Games\\", ERROR_DIR_NOT_ROOT},
      {L"Q:\\", ERROR_PATH_NOT_FOUND},
      {L"G:\\", ERROR_NOT_READY},
  };
  for (const Case& c : failures) {
    EXPECT_FALSE(GetVolumeInformationW(c.root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A one-unit buffer can't take the file system name, which is non-empty as checked above.
  wchar_t tiny[1];
  EXPECT_FALSE(GetVolumeInformationW(L"D:\\", nullptr, 0, nullptr, nullptr, nullptr, tiny, 1));
  EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
}

TEST_F(DriveWorld, DriveLetterPathsMapThroughTheTable) {
  ASSERT_TRUE(CreateDirectoryW(L"D:\\Games", nullptr));
  // A lowercase letter with forward slashes reaches the same folder that CreateDirectoryW made
  // under D:.
  HANDLE file = CreateFileW(L"d:/Games/x.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(fs::exists(world_.Path("d/Games/x.txt")));
  EXPECT_TRUE(PathFileExistsW(L"D:\\Games\\x.txt"));
  EXPECT_TRUE(CreateDirectoryW(L"D:\\..\\..\\escape", nullptr));  // ".." stays inside the drive
  EXPECT_TRUE(fs::is_directory(world_.Path("d/escape")));
  // E:'s root reports just the directory attribute, while an unknown letter fails with
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(GetFileAttributesW(L"E:\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(L"Q:\\"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
