/*
 * Checks processor architecture and count, memory status, computer name, user name and UI
 * language. Each call reads its DV_WIN32_ setting when one is present. Otherwise it reads the
 * host: sysconf, /proc/meminfo, gethostname, the effective user's password entry or the locale
 * variables. The processor and memory cases show that a setting which cannot be parsed falls back
 * to the host value instead of failing the call. Buffer sizing differs: the computer name reports
 * its length without the terminator, the user name with it.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

TEST(SystemInformation, ArchitectureAndProcessorsCanBeSet) {
  kit::TempWorld world;
  struct Case {
    const char* setting;
    WORD architecture;
  } cases[] = {{"x86", PROCESSOR_ARCHITECTURE_INTEL},
               {"arm64", PROCESSOR_ARCHITECTURE_ARM64},
               {"ia64", PROCESSOR_ARCHITECTURE_IA64},
               {"amd64", PROCESSOR_ARCHITECTURE_AMD64}};
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_PROCESSOR_ARCHITECTURE", c.setting);
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, c.architecture) << c.setting;
  }
  // Three processors give the mask 0b111, which is 7: one bit per processor.
  world.SetEnv("DV_WIN32_PROCESSORS", "3");
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.dwNumberOfProcessors, 3u);
  EXPECT_EQ(info.dwActiveProcessorMask, 7u);
  world.SetEnv("DV_WIN32_PROCESSORS", "none");
  GetSystemInfo(&info);
  // A count that is not a number falls back to the number of online processors.
  EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(SystemInformation, MemoryStatus) {
  kit::TempWorld world;
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  unsigned long long totalKib = 0;
  // The first line of /proc/meminfo is read as a name and a count in KiB, which times 1024 gives
  // bytes.
  meminfo >> name >> totalKib;
  EXPECT_EQ(status.ullTotalPhys, totalKib * 1024);
  EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
  EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
  EXPECT_LT(status.ullAvailVirtual, status.ullTotalVirtual);

  // Values are in MiB. With 4096 of 16384 available, 12288 are in use, which is a 75 percent load.
  world.SetEnv("DV_WIN32_MEMORY", "16384,4096");
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(status.ullTotalPhys, 16384ull << 20);
  EXPECT_EQ(status.ullAvailPhys, 4096ull << 20);
  EXPECT_EQ(status.dwMemoryLoad, 75u);
  // With only the total given, all of it is available.
  world.SetEnv("DV_WIN32_MEMORY", "512");
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(status.ullTotalPhys, 512ull << 20);
  EXPECT_EQ(status.ullAvailPhys, status.ullTotalPhys);
  world.SetEnv("DV_WIN32_MEMORY", "4,8");  // more available than there is: not a setting
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(status.ullTotalPhys, totalKib * 1024);

  // A dwLength smaller than the structure makes the call fail.
  status.dwLength = 8;
  EXPECT_FALSE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SystemInformation, ComputerNameIsTheNetBiosFormOfTheHostName) {
  kit::TempWorld world;
  struct Case {
    const char* host;
    const wchar_t* name;
  } cases[] = {
      {"build-box.example.com", L"BUILD-BOX"}, {"averyveryverylongname", L"AVERYVERYVERYLO"}, {"Mixed9", L"MIXED9"}};
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_COMPUTER_NAME", c.host);
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(name, &size)) << c.host;
    EXPECT_EQ(std::wstring(name), c.name);
    EXPECT_EQ(size, std::wstring(c.name).size());
  }
  world.SetEnv("DV_WIN32_COMPUTER_NAME", "tiny.local");
  char narrow[16] = {};
  DWORD size = 4;
  // "TINY" needs 5 characters with its terminator, so a size of 4 fails with ERROR_BUFFER_OVERFLOW
  // and reports 5. The next call, given that 5, succeeds.
  EXPECT_FALSE(GetComputerNameA(narrow, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 5u);
  ASSERT_TRUE(GetComputerNameA(narrow, &size));
  EXPECT_STREQ(narrow, "TINY");
  EXPECT_FALSE(GetComputerNameW(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  unsetenv("DV_WIN32_COMPUTER_NAME");
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  std::string expected(host);
  // Applies the same rule as above to the real host name: cut at the first dot, at most 15
  // characters, uppercase.
  expected = expected.substr(0, expected.find('.')).substr(0, MAX_COMPUTERNAME_LENGTH);
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size = sizeof narrow;
  ASSERT_TRUE(GetComputerNameA(narrow, &size));
  EXPECT_EQ(std::string(narrow), expected);
}

TEST(SystemInformation, UserName) {
  kit::TempWorld world;
  wchar_t name[64] = {};
  DWORD size = 64;
  ASSERT_TRUE(GetUserNameW(name, &size));
  std::string expected = getpwuid(geteuid())->pw_name;
  EXPECT_EQ(std::wstring(name), std::wstring(expected.begin(), expected.end()));
  // Unlike the computer name, the size returned for the user name counts the terminator.
  EXPECT_EQ(size, expected.size() + 1);

  world.SetEnv("DV_WIN32_USER_NAME", "player");
  size = 3;
  // "player" needs 7 characters including the terminator, so a size of 3 fails with
  // ERROR_INSUFFICIENT_BUFFER and is set to 7.
  EXPECT_FALSE(GetUserNameW(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 7u);
  ASSERT_TRUE(GetUserNameW(name, &size));
  EXPECT_STREQ(name, L"player");
}

TEST(SystemInformation, UiLanguageFromTheLocale) {
  kit::TempWorld world;
  // LC_ALL and LC_MESSAGES are emptied so that LANG alone decides the cases below.
  world.SetEnv("LC_ALL", "");
  world.SetEnv("LC_MESSAGES", "");
  struct Case {
    const char* locale;
    LANGID id;
  } cases[] = {
      {"zh_CN.UTF-8", 0x0804}, {"zh_TW.UTF-8", 0x0404}, {"zh_HK", 0x0C04},       {"zh_SG.GB2312", 0x1004},
      {"zh", 0x0804},          {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809},       {"de_DE@euro", 0x0407},
      {"de_AT", 0x0C07},       {"fr_CA.UTF-8", 0x0C0C}, {"es_ES", 0x0C0A},       {"es", 0x0C0A},
      {"pt_BR", 0x0416},       {"pt_PT", 0x0816},       {"ja_JP.UTF-8", 0x0411}, {"ko_KR", 0x0412},
      {"ru_RU", 0x0419},       {"cs_CZ", 0x0405},       {"th_TH", 0x041E},       {"vi_VN", 0x042A},
      {"C", 0x0409},           {"POSIX", 0x0409},       {"C.UTF-8", 0x0409},     {"xx_YY", 0x0409},
  };
  // The codeset and the @modifier are ignored, and a bare language picks a default region. C,
  // POSIX and unknown locales give 0x0409.
  for (const Case& c : cases) {
    world.SetEnv("LANG", c.locale);
    EXPECT_EQ(GetUserDefaultUILanguage(), c.id) << c.locale;
  }
  world.SetEnv("LANG", "en_US.UTF-8");
  // LC_MESSAGES takes priority over LANG, LC_ALL over both, and DV_WIN32_UI_LANGUAGE over all
  // three; the latter may be given as a hex id or as a locale name.
  world.SetEnv("LC_MESSAGES", "ja_JP.UTF-8");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0411);
  world.SetEnv("LC_ALL", "ko_KR.UTF-8");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0412);
  world.SetEnv("DV_WIN32_UI_LANGUAGE", "0x1004");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x1004);
  world.SetEnv("DV_WIN32_UI_LANGUAGE", "pt_BR");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0416);
  // The low 10 bits hold the primary language and the high 6 the sublanguage. So 0x0C04 is 3 << 10
  // | 4, and MAKELANGID(4, 2) is 2 << 10 | 4, which is 0x0804.
  EXPECT_EQ(PRIMARYLANGID(0x0C04), 0x04);
  EXPECT_EQ(SUBLANGID(0x0C04), 0x03);
  EXPECT_EQ(MAKELANGID(0x04, 0x02), 0x0804);
}

}  // namespace
