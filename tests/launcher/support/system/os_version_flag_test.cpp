/*
 * Maps the version read from DV_WIN32_OS_VERSION to one OS flag, and takes the bitness text from
 * the host machine.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

#include "kit/temp_world.h"
#include "support/system/os_flag_names.h"
#include "support/system/os_version_flag.h"

namespace GAMELAUNCHER {
namespace {

TEST(OsVersionFlag, FromTheReportedVersion) {
  kit::TempWorld world;
  struct Case {
    const char* version;
    int flag;
  } cases[] = {
      {"5.0.2195", kOs2000},
      {"5.0.2195,server", kOs2000Server},
      {"5.1.2600", kOsXP},
      {"5.2.3790", kOs2003},
      {"5.3.1", 0},
      {"6.0.6002", kOsVista},
      {"6.0.6002,server", kOs2008},
      {"6.1.7601", kOsWin7},
      {"6.2.9200", kOsWin10},
      {"6.3.9600", kOsWin10},
      {"10.0.19045", 0},
      {"4.0.1381", 0},
  };
  // The server forms of 5.0 and 6.0 get their own flags, 6.2 and 6.3 both give kOsWin10, and 4.0,
  // 5.3 and 10.0 give no flag at all.
  for (const auto& c : cases) {
    world.SetEnv("DV_WIN32_OS_VERSION", c.version);
    EXPECT_EQ(GetOsVersionFlag(), c.flag) << c.version;
  }
}

TEST(OsVersionFlag, NameAndBitness) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "6.1.7601");
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  // The host's uname machine decides: 64 for x86_64 or aarch64, otherwise 32.
  std::wstring bits = std::string(name.machine) == "x86_64" || std::string(name.machine) == "aarch64" ? L"64" : L"32";
  EXPECT_EQ(GetOsBitnessText(), bits);
  EXPECT_EQ(GetOsNameAndBitness(), L"Win7_" + bits);
}

}  // namespace
}  // namespace GAMELAUNCHER
