#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/folders/install_drive.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;

std::uint64_t FreeKiBOf(const std::string& folder) {
  struct statvfs volume {};
  if (statvfs(folder.c_str(), &volume) != 0) return 0;
  return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize / 1024;
}

// Drives on folders of one file system: the rules of the choice, with a minimum set below or
// above what that file system has free.
TEST(InstallDrive, ChoiceRules) {
  kit::TempWorld world;
  for (const char* folder : {"d", "e", "f", "g"}) fs::create_directories(world.Path(folder));
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;E:=" + world.Path("e") + ";D:=" + world.Path("d") +
                                      ",remote-storage;F:=" + world.Path("f") + ",removable;G:=" + world.Path("g") +
                                      ";H:=" + world.Path("missing"));
  const std::uint64_t free = FreeKiBOf(world.root());
  ASSERT_GT(free, 0u);

  std::wstring drive = L"stale";
  std::uint64_t minimum = free / 2;
  EXPECT_TRUE(SelectInstallDrive(drive, minimum));
  EXPECT_EQ(drive, L"e:/");  // D: reports remote storage, F: is removable, H: has no media
  EXPECT_NEAR(static_cast<double>(minimum), static_cast<double>(free), free / 100.0);

  minimum = free * 2;  // nothing qualifies: the system drive, whatever it has free
  EXPECT_TRUE(SelectInstallDrive(drive, minimum));
  EXPECT_EQ(drive, L"c:/");
  EXPECT_NEAR(static_cast<double>(minimum), static_cast<double>(FreeKiBOf("/")), FreeKiBOf("/") / 100.0);

  std::uint64_t last = 0;
  minimum = free / 2;
  EXPECT_TRUE(SelectInstallDriveLower(drive, &minimum, &last));
  EXPECT_EQ(drive, L"d:/");  // without the remote-storage test
  EXPECT_EQ(last, 0u);       // H:, the last fixed drive, has nothing free
  minimum = free / 2;
  EXPECT_TRUE(SelectInstallDriveAsIs(drive, &minimum, &last));
  EXPECT_EQ(drive, L"D:/");

  EXPECT_EQ(GetDriveRoot(L"D:\\Games\\x"), L"D:\\");
  EXPECT_EQ(GetDriveRoot(L"d:/x"), L"d:/");
  EXPECT_EQ(GetDriveRoot(L"D:"), L"");
  EXPECT_EQ(GetDriveRoot(L"/usr/lib"), L"");
}

TEST(InstallDrive, OnlyTheSystemDrive) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DRIVES", "C:=/");
  std::wstring drive;
  std::uint64_t minimum = ~0ULL;
  EXPECT_TRUE(SelectInstallDrive(drive, minimum));
  EXPECT_EQ(drive, L"c:/");
}

TEST(InstallDrive, NoSystemDrive) {
  kit::TempWorld world;
  fs::create_directories(world.Path("d"));
  world.SetEnv("DV_WIN32_DRIVES", "D:=" + world.Path("d"));  // no drive holds the system folder
  std::wstring drive = L"stale";
  std::uint64_t minimum = ~0ULL;
  EXPECT_FALSE(SelectInstallDrive(drive, minimum));
  EXPECT_EQ(drive, L"");
  EXPECT_EQ(minimum, ~0ULL);
  minimum = 1;
  EXPECT_TRUE(SelectInstallDrive(drive, minimum));
  EXPECT_EQ(drive, L"d:/");
}

// Mounts a small file system of the given KiB at each folder (in a mount namespace of its own, so
// nothing outside this process sees them), then reports the choices, one a line.
KIT_CHILD_MODE(choose_on_sized_drives) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return kCannotMount;
  }
  for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
    std::string size = "size=" + args[i + 1] + "k";
    if (mount("tmpfs", args[i].c_str(), "tmpfs", 0, size.c_str()) != 0) return kCannotMount;
  }
  std::ofstream out(args.at(0));
  std::wstring drive;
  std::uint64_t minimum = 5120;
  out << SelectInstallDrive(drive, minimum) << " " << WideToUtf8(drive) << " " << minimum << "\n";
  std::uint64_t free = 0;
  out << SelectLargestDrive(drive, free) << " " << WideToUtf8(drive) << " " << free << "\n";
  out << FindLargestFixedDrive(drive) << " " << WideToUtf8(drive) << "\n";
  return 0;
}

TEST(InstallDrive, DrivesWithDifferentFreeSpace) {
  kit::TempWorld world;
  for (const char* folder : {"d", "e", "f", "g", "h"}) fs::create_directories(world.Path(folder));
  // KiB: D: 3 MiB, E: 20 MiB, F: 50 MiB reporting remote storage, G: 60 MiB removable, H: 8 MiB.
  // The minimum asked for is 5 MiB; C: is the system drive.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d") + ";E:=" + world.Path("e") + ";F:=" + world.Path("f") +
                                      ",remote-storage;G:=" + world.Path("g") + ",removable;H:=" + world.Path("h"));
  std::string report = world.Path("report.txt");
  auto run = [&](const std::vector<std::string>& mounts) {
    std::vector<std::string> args{report};
    args.insert(args.end(), mounts.begin(), mounts.end());
    return kit::ChildProcess::StartMode("choose_on_sized_drives", args).Wait().value_or(-1);
  };
  int code = run({world.Path("d"), "3072", world.Path("e"), "20480", world.Path("f"), "51200", world.Path("g"), "61440",
                  world.Path("h"), "1024"});
  if (code == kCannotMount) GTEST_SKIP() << "small file systems cannot be mounted here";
  ASSERT_EQ(code, 0);
  std::string lines = kit::ReadFile(report);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "1 e:/ 20480");  // the only fixed drive with more than 5 MiB
  EXPECT_EQ(lines.substr(lines.rfind('\n', lines.size() - 2) + 1), "1 C:/\n");  // the system drive is largest here

  // Two drives qualify: the lower letter, whatever the other has free.
  ASSERT_EQ(run({world.Path("d"), "8192", world.Path("e"), "30720", world.Path("f"), "51200", world.Path("g"), "61440",
                 world.Path("h"), "40960"}),
            0);
  lines = kit::ReadFile(report);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "1 d:/ 8192");

  // Without a system drive in the table, the largest fixed drive is the one with most free space.
  world.SetEnv("DV_WIN32_DRIVES", "D:=" + world.Path("d") + ";E:=" + world.Path("e") + ";F:=" + world.Path("f") +
                                      ",remote-storage;G:=" + world.Path("g") + ",removable");
  ASSERT_EQ(run({world.Path("d"), "1024", world.Path("e"), "2048", world.Path("f"), "4096", world.Path("g"), "61440"}),
            0);
  EXPECT_EQ(kit::ReadFile(report), "0  5120\n1 F:/ 4096\n1 F:/\n");
}

}  // namespace
}  // namespace GAMELAUNCHER
