#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/files/file_times.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr unsigned long long kUnixEpoch = 116444736000000000ULL;

FILETIME FileTimeOfLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  unsigned long long value = static_cast<unsigned long long>(std::mktime(&local)) * 10000000ULL + kUnixEpoch;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

TEST(FileTimes, TextsWithoutLeadingZeros) {
  kit::TempWorld world;
  std::wstring path = Utf8ToWide(world.WriteFile("f.txt", "x"));
  FILETIME created = FileTimeOfLocal(2024, 3, 7, 9, 5, 3);
  FILETIME accessed = FileTimeOfLocal(2023, 12, 31, 23, 59, 58);
  FILETIME written = FileTimeOfLocal(2025, 1, 2, 0, 0, 0);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(file, &created, &accessed, &written));
  CloseHandle(file);

  std::wstring text = L"stale";
  EXPECT_TRUE(GetFileCreationTimeText(path, text));
  EXPECT_EQ(text, L"2024/3/7 9:5:3");
  EXPECT_TRUE(GetFileAccessTimeText(path, text));
  EXPECT_EQ(text, L"2023/12/31 23:59:58");
  EXPECT_TRUE(GetFileModifiedTimeText(path, text));
  EXPECT_EQ(text, L"2025/1/2 0:0:0");
  EXPECT_EQ(GetFileCreationTime(path),
            (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime);

  EXPECT_FALSE(GetFileModifiedTimeText(path + L".missing", text));
  EXPECT_EQ(text, L"");
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetFileCreationTime(path + L".missing"), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open file " + WideToUtf8(path) + ".missing\n");
}

TEST(FileTimes, RunningExecutable) {
  std::wstring modified;
  ASSERT_TRUE(GetFileModifiedTimeText(GetExePath(), modified));
  EXPECT_EQ(GetExeModifiedTimeText(), modified);
  EXPECT_EQ(GetExeModifiedTimeTextCached(), modified);
  EXPECT_FALSE(GetExeCreationTimeText().empty());
  EXPECT_EQ(GetExeCreationTimeTextCached(), GetExeCreationTimeText());
}

}  // namespace
}  // namespace GAMELAUNCHER
