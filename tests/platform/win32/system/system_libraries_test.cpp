/*
 * Checks that system modules and their exports are found at run time the way a Windows program
 * finds them, and that the version they report comes from DV_WIN32_OS_VERSION. Each test makes a
 * kit::TempWorld before setting that variable, so the setting is scoped to the test.
 */
#include <gtest/gtest.h>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

using RtlGetVersionFunction = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
using GetNativeSystemInfoFunction = void (*)(LPSYSTEM_INFO);

TEST(SystemLibraries, LookedUpAtRunTimeAsOnWindows) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "10.0.17763");
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  ASSERT_NE(ntdll, nullptr);
  // LoadLibraryW with the name in upper case returns the same handle as GetModuleHandleW, so
  // module names match regardless of case.
  EXPECT_EQ(LoadLibraryW(L"NTDLL.DLL"), ntdll);
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(GetProcAddress(ntdll, "RtlGetVersion"));
  ASSERT_NE(rtlGetVersion, nullptr);
  RTL_OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  // The extended record is passed through the plain pointer type, and its dwOSVersionInfoSize
  // tells the call that the extra fields such as wProductType may be filled.
  ASSERT_EQ(rtlGetVersion(reinterpret_cast<PRTL_OSVERSIONINFOW>(&extended)), STATUS_SUCCESS);
  EXPECT_EQ(extended.dwMajorVersion, 10u);
  EXPECT_EQ(extended.dwBuildNumber, 17763u);
  EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);
  RTL_OSVERSIONINFOW wrongSize{};
  // A size of 12 matches neither version record, so the call refuses it with
  // STATUS_INVALID_PARAMETER rather than filling part of it.
  wrongSize.dwOSVersionInfoSize = 12;
  EXPECT_EQ(rtlGetVersion(&wrongSize), STATUS_INVALID_PARAMETER);
  // FreeLibrary balances the LoadLibraryW above, and the ntdll handle is still used further down.
  EXPECT_TRUE(FreeLibrary(ntdll));

  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_NE(kernel32, ntdll);
  auto nativeInfo = reinterpret_cast<GetNativeSystemInfoFunction>(GetProcAddress(kernel32, "GetNativeSystemInfo"));
  ASSERT_NE(nativeInfo, nullptr);
  SYSTEM_INFO info{};
  nativeInfo(&info);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);

  // An export is found only in the module that has it, so RtlGetVersion looked up in kernel32
  // gives null and ERROR_PROC_NOT_FOUND.
  EXPECT_EQ(GetProcAddress(kernel32, "RtlGetVersion"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A value this small passed as the name is taken as an ordinal, and ordinal 5 resolves to
  // nothing.
  EXPECT_EQ(GetProcAddress(ntdll, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(5))), nullptr);
  wchar_t path[MAX_PATH];
  // No file name is reported for the system module: the call returns 0 characters and sets
  // ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(GetModuleFileNameW(kernel32, path, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(SystemLibraries, NarrowVersionQuery) {
  kit::TempWorld world;
  // The ",server" suffix after the version selects VER_NT_SERVER as the product type.
  world.SetEnv("DV_WIN32_OS_VERSION", "6.3.9600,server");
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&extended)));
  EXPECT_EQ(extended.dwMajorVersion, 6u);
  EXPECT_EQ(extended.dwMinorVersion, 3u);
  EXPECT_EQ(extended.dwBuildNumber, 9600u);
  EXPECT_EQ(extended.wProductType, VER_NT_SERVER);
  OSVERSIONINFOA basic{};
  basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);  // the wide record's size is not the narrow one's
  EXPECT_FALSE(GetVersionExA(&basic));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
