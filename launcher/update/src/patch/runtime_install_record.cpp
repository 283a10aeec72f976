/*
 * Keeps a marker in p_u.ini in the game folder: update_times under [General] is written as
 * kRuntimeInstalledMark, and the runtime counts as installed when the stored number is at least
 * that mark.
 */
#include "update/patch/runtime_install_record.h"

#include <limits>

#include "windows.h"

namespace GAMELAUNCHER {

namespace {

constexpr wchar_t kRuntimeSection[] = L"General";
constexpr wchar_t kKey[] = L"update_times";
constexpr DWORD kValueCapacity = 260;

// Reads only the leading decimal digits, so "12abc" gives 12, and empty or non-digit text gives 0;
// a value past the int64 range gives the maximum instead of wrapping.
int64_t LeadingDigits(const wchar_t* text) {
  int64_t value = 0;
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    const int digit = *text - L'0';
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return std::numeric_limits<int64_t>::max();
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::wstring RuntimeInstallRecordPath(const std::wstring& gameFolder) { return gameFolder + L"p_u.ini"; }

int64_t ReadRuntimeInstallRecord(const std::wstring& gameFolder) {
  wchar_t value[kValueCapacity + 1] = {};
  GetPrivateProfileStringW(kRuntimeSection, kKey, L"", value, kValueCapacity,
                           RuntimeInstallRecordPath(gameFolder).c_str());
  return LeadingDigits(value);
}

bool IsRuntimeRecordedInstalled(const std::wstring& gameFolder) {
  return ReadRuntimeInstallRecord(gameFolder) >= kRuntimeInstalledMark;
}

bool RecordRuntimeInstalled(const std::wstring& gameFolder) {
  const std::wstring mark = std::to_wstring(kRuntimeInstalledMark);
  return WritePrivateProfileStringW(kRuntimeSection, kKey, mark.c_str(),
                                    RuntimeInstallRecordPath(gameFolder).c_str()) != FALSE;
}

}  // namespace GAMELAUNCHER
