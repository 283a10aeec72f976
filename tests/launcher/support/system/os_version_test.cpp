/*
 * Covers numeric OS ids from major, minor and build, and the names and packed values for the
 * version read from DV_WIN32_OS_VERSION. It also covers the four answers a newly started process
 * reports for each pair of version and processor architecture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/system/os_names.h"
#include "support/system/os_version_name.h"
#include "support/system/os_version_probe.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

TEST(OsVersion, Classify) {
  struct Case {
    unsigned major;
    int minor;
    unsigned build;
    int id;
  } cases[] = {
      {4, 0, 1381, 0}, {5, 0, 2195, 0}, {5, 1, 2600, 1},   {5, 2, 3790, 2},    {5, 3, 0, 2},   {6, 0, 6002, 3},
      {6, 1, 7601, 4}, {6, 2, 9200, 5}, {6, 3, 9600, 6},   {6, 4, 0, 6},       {7, 0, 0, 22},  {8, 0, 0, 22},
      {9, 0, 0, 22},   {12, 0, 0, 22},  {10, 0, 19045, 7}, {10, 0, 22000, 21}, {11, 0, 0, 21},
  };
  // An unknown minor falls back to the last known one, so 5.3 gets the id of 5.2 and 6.4 that of
  // 6.3. Majors 7 to 9 and 12 give 22, and 10.0 from build 22000 and 11 give 21. Earlier 10.0
  // builds give 7, and 4.0 and 5.0 give 0.
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyOsVersion(c.major, c.minor, c.build), c.id) << c.major << "." << c.minor << "." << c.build;
  }
}

TEST(OsVersion, NameOfTheReportedVersion) {
  kit::TempWorld world;
  struct Case {
    const char* version;
    const wchar_t* name;
    int id;
  } cases[] = {
      {"10.0.19045", L"Win10", 7}, {"10.0.22631", L"Win11", 21},   {"6.1.7601", L"Win7", 4},
      {"6.3.9600", L"Win8.1", 6},  {"5.2.3790", L"WinSer2003", 2}, {"12.0.1", L"WinLast", 22},
  };
  for (const auto& c : cases) {
    world.SetEnv("DV_WIN32_OS_VERSION", c.version);
    EXPECT_EQ(GetOsVersionName(), c.name) << c.version;
    EXPECT_EQ(GetOsVersionId(), c.id) << c.version;
  }
}

TEST(OsVersion, PackedAndNamedNow) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "5.1.2600");
  int platform = 0;
  int packed = 0;
  EXPECT_EQ(QueryOsVersionPacked(&platform, &packed), 1);
  EXPECT_EQ(platform, 2);
  // From the high byte down, 0x02050100 holds 0x02, the major 5, the minor 1 and 0x00; the top
  // byte equals the platform.
  EXPECT_EQ(packed, 0x02050100);
  world.SetEnv("DV_WIN32_OS_VERSION", "6.0.6002,server");
  // The 64-bit result carries the packed value in its high half and the platform in its low half.
  EXPECT_EQ(GetOsVersionPacked(&packed), (static_cast<std::int64_t>(0x02060003) << 32) | 2);
  EXPECT_EQ(packed, 0x02060003);

  struct Case {
    const char* version;
    const char* name;
  } names[] = {{"5.0.2195", "Windows 2000"},  {"5.1.2600", "Windows XP"}, {"5.2.3790", "Windows 2003"},
               {"6.0.6002", "windows vista"}, {"6.1.7601", "windows 7"},  {"6.2.9200", "windows 10"},
               {"10.0.19045", "unchanged"}};
  for (const auto& c : names) {
    world.SetEnv("DV_WIN32_OS_VERSION", c.version);
    std::string name = "unchanged";
    // Versions up to 5.2 are named with a capital W, and 6.0 and later in lower case. 6.2 counts
    // as windows 10, and 10.0 leaves the name as it was.
    GetOsNameA(name);
    EXPECT_EQ(name, c.name) << c.version;
  }
}

TEST(OsVersion, FlagNames) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "6.1.7601");
  // 6.1.7601 sets only bit 6, the Win7 flag.
  EXPECT_EQ(GetOsFlags(), 0x40);
  EXPECT_EQ(GetOsNames(0x041), "2000/Win7");
  EXPECT_EQ(GetOsNames(0), "");
  EXPECT_EQ(GetOsNameW(0x040, L"64"), L"Win7_64");
  EXPECT_EQ(GetOsNameW(0x040, L""), L"Win7");
  EXPECT_EQ(GetOsNameText(0x100, L"32"), L"Win10_32");
}

// What a launcher started on the given machine reports, one answer a line.
KIT_CHILD_MODE(report_os) {
  std::ofstream out(args.at(0));
  out << IsWindows64Bit() << "\n"
      << WideToUtf8(GetOsDescription()) << "\n"
      << WideToUtf8(GetOsBitsText()) << "\n"
      << WideToUtf8(GetOsDescriptionText()) << "\n";
  return 0;
}

TEST(OsVersion, WhatAStartedLauncherReports) {
  kit::TempWorld world;
  struct Case {
    const char* version;
    const char* architecture;
    const char* report;
  } cases[] = {
      {"10.0.19045", "amd64", "1\nWin10_64\n64\n_64\n"},  // no flag above 6.x
      {"10.0.22631", "amd64", "1\nWin11_64\n64\n_64\n"},        {"10.0.19045", "arm64", "0\nWin10_64\n32\n_32\n"},
      {"6.1.7601", "x86", "0\nWin7_32\n32\nWin7_32\n"},         {"6.1.7601", "ia64", "1\nWin7_64\n64\nWin7_64\n"},
      {"5.0.2195", "amd64", "0\nWin2000Pre_64\n64\n2000_64\n"},  // older than XP: never 64-bit
  };
  // arm64 is not counted as 64-bit and gets the 32 bits text, while ia64 is counted. The last
  // answer is the flag name joined to the bits text, as GetOsNameWithSuffix joins them.
  for (const auto& c : cases) {
    world.SetEnv("DV_WIN32_OS_VERSION", c.version);
    world.SetEnv("DV_WIN32_PROCESSOR_ARCHITECTURE", c.architecture);
    std::string report = world.Path("report.txt");
    // Each case starts a new process with the case's version and architecture and compares its
    // whole four-line report.
    EXPECT_EQ(kit::ChildProcess::StartMode("report_os", {report}).Wait(), 0);
    EXPECT_EQ(kit::ReadFile(report), c.report) << c.version << " " << c.architecture;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
