// The collector's facts outside WMI: touch device, default browser, free disk space, monitors.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "kit/temp_world.h"
#include "report/sysinfo/default_browser.h"
#include "report/sysinfo/free_disk_space.h"
#include "report/sysinfo/monitors.h"
#include "report/sysinfo/tablet_device.h"
#include "sysinfo/machine_fixture.h"
#include "windows.h"

namespace {

using namespace GAMELAUNCHER;
using report_test::SetRegistryDword;
using report_test::SetRegistryText;

// IsTabletDevice reads its two values under this key in HKEY_LOCAL_MACHINE. GetDefaultBrowser
// reads the ProgId under the UserChoice key in HKEY_CURRENT_USER.
const wchar_t kTabletKey[] = L"Software\\Microsoft\\Windows\\Tablet PC";
const wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";

// Each byte becomes one wide character, which keeps the world's ASCII paths intact.
std::wstring AsWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The cases show that both values must be present as text, and that only their leading digits are
// read, as a number that must be non-zero. "12abc" and "3 kinds" pass; "yes" and "0" fail.
TEST(IsTabletDevice, BothValuesAsNonZeroTexts) {
  struct Case {
    const char* name;
    const wchar_t* isTablet;  // null: not written
    const wchar_t* deviceKind;
    bool expected;
  };
  const Case cases[] = {
      {"both one", L"1", L"1", true},         {"leading digits count", L"12abc", L"3 kinds", true},
      {"is not a tablet", L"0", L"1", false}, {"device kind zero", L"1", L"0", false},
      {"no digits", L"yes", L"1", false},     {"device kind missing", L"1", nullptr, false},
      {"no values", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    // This unrelated value makes the key exist in every case, so a missing value is tested
    // separately from a missing key.
    SetRegistryText(HKEY_LOCAL_MACHINE, kTabletKey, L"Unrelated", L"1");
    if (c.isTablet) SetRegistryText(HKEY_LOCAL_MACHINE, kTabletKey, L"IsTabletPC", c.isTablet);
    if (c.deviceKind) SetRegistryText(HKEY_LOCAL_MACHINE, kTabletKey, L"DeviceKind", c.deviceKind);
    EXPECT_EQ(IsTabletDevice(), c.expected) << c.name;
  }

  // When stored as REG_DWORD instead of text, the same values of 1 still give false.
  kit::TempWorld world;
  EXPECT_FALSE(IsTabletDevice());                                      // no key
  SetRegistryDword(HKEY_LOCAL_MACHINE, kTabletKey, L"IsTabletPC", 1);  // as some systems store them
  SetRegistryDword(HKEY_LOCAL_MACHINE, kTabletKey, L"DeviceKind", 1);
  EXPECT_FALSE(IsTabletDevice());
}

// A world with two programs: one with a version resource (the test binary's) and one without.
class BrowserWorld {
 public:
  BrowserWorld() {
    std::filesystem::create_directories(world_.Path("apps"));
    // Browser.exe links to the running test binary, which is the program whose version resource
    // the tests expect as 4.5.6.7.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), world_.Path("apps/Browser.exe"));
    world_.WriteFile("apps/plain.exe", "not a program");
  }
  std::wstring App(const std::string& name) const { return AsWide(world_.Path("apps/" + name)); }

 private:
  kit::TempWorld world_;
};

void Choose(const std::wstring& progId) { SetRegistryText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId", progId); }

// Writes the empty-named default value of the ProgId's open command under the given root's Classes
// key. The type parameter lets a case store REG_EXPAND_SZ or a non-text value.
void Command(HKEY root, const std::wstring& progId, const std::wstring& command, DWORD type = REG_SZ) {
  SetRegistryText(root, L"SOFTWARE\\Classes\\" + progId + L"\\shell\\open\\command", L"", command, type);
}

TEST(DefaultBrowser, NamesTheCommandsProgram) {
  BrowserWorld world;
  Choose(L"BrowserHTML");
  // Only the file name of the quoted program path comes back, together with the version from its
  // resource.
  Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", L"\"" + world.App("Browser.exe") + L"\" -osint -url \"%1\"");
  std::wstring file = L"before";
  std::wstring version = L"before";
  EXPECT_TRUE(GetDefaultBrowser(file, version));
  EXPECT_EQ(file, L"Browser.exe");
  EXPECT_EQ(version, L"4.5.6.7");

  // An expandable text is read like a plain one. A file without a version gives the text
  // unknown_version.
  Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", L"\"" + world.App("plain.exe") + L"\" \"%1\"", REG_EXPAND_SZ);
  EXPECT_TRUE(GetDefaultBrowser(file, version));
  EXPECT_EQ(file, L"plain.exe");
  EXPECT_EQ(version, L"unknown_version");
}

TEST(DefaultBrowser, WhatTheRegistryHolds) {
  struct Case {
    const char* name;
    void (*setUp)(const BrowserWorld& world);
    bool result;
    const wchar_t* file;  // the outputs start as "before"
  };
  // Static, so that the captureless lambdas below can use it without capturing; they must stay
  // captureless to convert to the setUp function pointer.
  static const auto quoted = [](const BrowserWorld& world) { return L"\"" + world.App("Browser.exe") + L"\" \"%1\""; };
  // A true result does not always fill file. With a command without a '.', a missing program or an
  // unquoted path, the call succeeds yet file stays "before".
  const Case cases[] = {
      {"no choice", [](const BrowserWorld&) {}, false, L"before"},
      {"a choice without a command", [](const BrowserWorld&) { Choose(L"Missing"); }, false, L"before"},
      {"the user's command when the machine has none",
       [](const BrowserWorld& world) {
         Choose(L"UserHTML");
         Command(HKEY_CURRENT_USER, L"UserHTML", quoted(world));
       },
       true, L"Browser.exe"},
      {"the machine's key without a text hides the user's",
       [](const BrowserWorld& world) {
         Choose(L"BothHTML");
         // A DWORD default value under the machine's key ends the lookup, so the user's command
         // beside it is never read.
         Command(HKEY_LOCAL_MACHINE, L"BothHTML", L"", REG_DWORD);
         Command(HKEY_CURRENT_USER, L"BothHTML", quoted(world));
       },
       false, L"before"},
      {"a choice without its terminator",
       [](const BrowserWorld& world) {
         SetRegistryText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId", L"BrowserHTML", REG_SZ, false);
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", quoted(world));
       },
       false, L"before"},
      {"a choice of another type",
       [](const BrowserWorld& world) {
         SetRegistryDword(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId", 1);
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", quoted(world));
       },
       false, L"before"},
      {"a command longer than 512 characters",
       [](const BrowserWorld& world) {
         Choose(L"BrowserHTML");
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", quoted(world) + std::wstring(600, L' '));
       },
       false, L"before"},
      {"a command without a '.' gives two characters, no file",
       [](const BrowserWorld&) {
         Choose(L"BrowserHTML");
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", L"\"/usr/bin/browser\" %1");
       },
       true, L"before"},
      {"a missing program",
       [](const BrowserWorld& world) {
         Choose(L"BrowserHTML");
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", L"\"" + world.App("gone.exe") + L"\"");
       },
       true, L"before"},
      {"an unquoted command loses its first character",
       [](const BrowserWorld& world) {
         Choose(L"BrowserHTML");
         Command(HKEY_LOCAL_MACHINE, L"BrowserHTML", world.App("Browser.exe") + L" %1");
       },
       true, L"before"},
  };
  for (const Case& c : cases) {
    BrowserWorld world;
    c.setUp(world);
    std::wstring file = L"before";
    std::wstring version = L"before";
    EXPECT_EQ(GetDefaultBrowser(file, version), c.result) << c.name;
    EXPECT_EQ(file, c.file) << c.name;
  }
}

TEST(FreeDiskMb, FixedDrivesOnly) {
  kit::TempWorld world;
  std::filesystem::create_directories(world.Path("c"));
  const std::string c = world.Path("c");
  // Gives the free MiB of the folder's volume as statvfs reports it: available blocks times
  // fragment size, shifted down 20 bits. For example, 1000000 blocks of 4096 bytes give 3906 MiB.
  auto volumeFreeMb = [&c] {
    struct statvfs volume {};
    EXPECT_EQ(statvfs(c.c_str(), &volume), 0);
    return (std::uint64_t{volume.f_bavail} * volume.f_frsize) >> 20;
  };
  struct Case {
    const char* name;
    std::string drives;
    std::uint64_t drivesOfTheVolume;  // how many times the volume's space counts
  };
  // Drives with no suffix count as fixed; the removable, remote, cdrom and ramdisk suffixes add
  // nothing.
  const Case cases[] = {
      {"one fixed drive", "C:=" + c, 1},
      {"two fixed drives on one volume", "C:=" + c + ";D:=" + c, 2},
      {"lower-case letters in the table", "c:=" + c, 1},
      {"removable, remote, optical and RAM drives add nothing",
       "C:=" + c + ";E:=" + c + ",removable;F:=" + c + ",remote;G:=" + c + ",cdrom;H:=" + c + ",ramdisk", 1},
      {"a fixed drive without its folder adds nothing", "C:=" + c + ";D:=" + world.Path("missing"), 1},
      {"no fixed drive", "E:=" + c + ",removable", 0},
  };
  for (const Case& cs : cases) {
    world.SetEnv("DV_WIN32_DRIVES", cs.drives);
    // Other programs use the volume meanwhile: the answer lies between a look before and one after,
    // give or take the rounding of each drive.
    std::uint64_t before = volumeFreeMb();
    std::uint64_t freeMb = GetFreeDiskMb();
    std::uint64_t after = volumeFreeMb();
    // Each fixed drive on the volume adds the volume's space once, rounded down, which is why one
    // MiB of slack is allowed per drive. With two drives, before 3906 and after 3905, the result
    // must lie between 7808 and 7814.
    EXPECT_LE(freeMb, std::max(before, after) * cs.drivesOfTheVolume + cs.drivesOfTheVolume) << cs.name;
    EXPECT_GE(freeMb + cs.drivesOfTheVolume, std::min(before, after) * cs.drivesOfTheVolume) << cs.name;
  }

  std::string twentyOne;
  // Twenty-one entries, C: through W:, all on the same folder.
  for (char letter = 'C'; letter < 'C' + 21; ++letter) twentyOne += std::string(1, letter) + ":=" + c + ";";
  world.SetEnv("DV_WIN32_DRIVES", twentyOne);
  EXPECT_EQ(GetFreeDiskMb(), 0u);  // the list does not fit: no drive is taken
}

TEST(Monitors, LargestFirst) {
  kit::TempWorld world;
  // Each entry gives width x height, with an optional @x,y origin. The entry without an origin is
  // the primary monitor.
  world.SetEnv("DV_WIN32_DISPLAY", "1920x1080;2560x1440@1920,0;1280x1024@4480,0");
  // GetMonitors prints each monitor; capturing keeps that output out of the test log.
  testing::internal::CaptureStdout();
  std::vector<MONITORINFO> monitors = GetMonitors();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(monitors.size(), 3u);
  // Sorted largest first: 2560x1440 spanning 1920 to 4480, then the primary 1920x1080, then
  // 1280x1024.
  EXPECT_EQ(monitors[0].rcMonitor.left, 1920);
  EXPECT_EQ(monitors[0].rcMonitor.right, 4480);
  EXPECT_EQ(monitors[1].dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  // The primary's work area ends at 1040, 40 pixels short of its 1080 height.
  EXPECT_EQ(monitors[1].rcWork.bottom, 1040);
  EXPECT_EQ(monitors[2].rcMonitor.right - monitors[2].rcMonitor.left, 1280);
  EXPECT_EQ(monitors[0].cbSize, sizeof(MONITORINFO));
}

}  // namespace
