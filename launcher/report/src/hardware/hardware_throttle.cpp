/*
 * Keeps the hardware report's throttle state in hardConfig.ini in the work directory, under a
 * General section that holds a try count and the last report time in seconds. A report is due when
 * the file, a try count of at least 1 or a positive time is missing, or when the interval has
 * passed. RecordHardwareReport writes a count of 1 and the given time.
 */
#include "report/hardware/hardware_throttle.h"

#include <climits>
#include <cwchar>

#include "support/files/file_existence.h"
#include "support/text/format.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kSection[] = L"General";
constexpr wchar_t kTryCount[] = L"hardware_trycount";
constexpr wchar_t kLastTick[] = L"last_hardware_tick";

std::wstring ReadValue(const std::wstring& path, const wchar_t* key) {
  wchar_t buffer[512] = {};
  // A missing key reads as an empty text, and values longer than 511 characters are cut.
  GetPrivateProfileStringW(kSection, key, L"", buffer, 512, path.c_str());
  return buffer;
}

// As the C runtime's 32-bit conversion: out of range gives the nearest end.
int ToInt(const std::wstring& text) {
  long long value = std::wcstoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

// workDir is joined without a separator, so it must already end with one.
std::wstring HardwareConfigPath(const std::wstring& workDir) { return workDir + L"hardConfig.ini"; }

bool HardwareReportDue(const std::wstring& configPath, std::int64_t now) {
  if (!FileExists(configPath)) return true;
  if (ToInt(ReadValue(configPath, kTryCount)) < 1) return true;
  long long tick = std::wcstoll(ReadValue(configPath, kLastTick).c_str(), nullptr, 10);
  if (tick <= 0) return true;
  // A difference equal to the interval already counts as due. A clock set back before the recorded
  // tick gives a negative difference, so no report is due.
  return now - tick >= kHardwareReportIntervalSeconds;
}

void RecordHardwareReport(const std::wstring& configPath, std::int64_t now) {
  WritePrivateProfileStringW(kSection, kTryCount, FormatW(L"%d", 1).c_str(), configPath.c_str());
  WritePrivateProfileStringW(kSection, kLastTick, FormatW(L"%I64d", static_cast<long long>(now)).c_str(),
                             configPath.c_str());
}

}  // namespace GAMELAUNCHER
