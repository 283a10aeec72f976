/*
 * Checks the version query's default and its DV_WIN32_OS_VERSION override, the native system
 * information against uname, and the roaming app-data folder, which lies under the temporary
 * world's root. The version setting is read again on each call, so one test can change it several
 * times.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

TEST(OsVersion, DefaultAndOverride) {
  kit::TempWorld world;
  // With the variable removed, the version falls back to 10.0.19045 as a workstation.
  unsetenv("DV_WIN32_OS_VERSION");
  OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&extended)));
  EXPECT_EQ(extended.dwMajorVersion, 10u);
  EXPECT_EQ(extended.dwBuildNumber, 19045u);
  EXPECT_EQ(extended.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);

  world.SetEnv("DV_WIN32_OS_VERSION", "6.0.6002,server");
  // The same record is queried again after the setting changes, so the second result shows that
  // the value is not cached.
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&extended)));
  EXPECT_EQ(extended.dwMajorVersion, 6u);
  EXPECT_EQ(extended.dwMinorVersion, 0u);
  EXPECT_EQ(extended.wProductType, VER_NT_SERVER);

  OSVERSIONINFOW basic{};
  basic.dwOSVersionInfoSize = sizeof basic;
  world.SetEnv("DV_WIN32_OS_VERSION", "5.1.2600");
  // The plain record with its own size is accepted too. "5.1.2600" gives minor version 1.
  ASSERT_TRUE(GetVersionExW(&basic));
  EXPECT_EQ(basic.dwMinorVersion, 1u);

  // A value that does not parse falls back to the default, so the major version is 10 again.
  world.SetEnv("DV_WIN32_OS_VERSION", "garbage");
  ASSERT_TRUE(GetVersionExW(&basic));
  EXPECT_EQ(basic.dwMajorVersion, 10u);

  // A size of 3 is smaller than any version record, so the call fails with
  // ERROR_INSUFFICIENT_BUFFER.
  basic.dwOSVersionInfoSize = 3;
  EXPECT_FALSE(GetVersionExW(&basic));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(GetVersionExW(nullptr));
}

TEST(SystemInfo, ArchitectureFromUname) {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  // The exact architecture is checked only on x86_64 hosts. On other hosts the test requires only
  // a known architecture.
  if (std::string(name.machine) == "x86_64") {
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  }
  EXPECT_NE(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_UNKNOWN);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  EXPECT_GT(info.dwPageSize, 0u);
}

TEST(ShellFolders, RoamingAppDataIsTheXdgConfigFolder) {
  kit::TempWorld world;
  wchar_t path[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  // CSIDL_APPDATA resolves to home/.config under the world's root.
  EXPECT_EQ(std::wstring(path), std::wstring(world.root().begin(), world.root().end()) + L"/home/.config");
  unsetenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME removed, the same path is still returned.
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::wstring(path), std::wstring(world.root().begin(), world.root().end()) + L"/home/.config");
  // A folder id the call does not know is refused with E_INVALIDARG, as is a null output buffer.
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7777, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

}  // namespace
