/*
 * Derives the flash hall companion's path from the executable's path and starts it through the
 * shell with {"type":1}. It does not wait for it. A path without a folder or a failed start only
 * writes a log line.
 */
#include "channels/halls/hall2144_flash/flash_companion.h"

#include "support/log/launcher_log.h"
#include "support/shell/process_launch.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::wstring FlashCompanionPath(const std::wstring& exePath) {
  const size_t separator = exePath.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return L"";
  const std::wstring name = exePath.substr(separator + 1);
  // Only the last dot of the name counts, so dots in folder names are never seen: "D:\a.b\x.y.exe"
  // gives "D:\a.b\x.y_main.exe".
  const size_t dot = name.rfind(L'.');
  const std::wstring companion = dot == std::wstring::npos ? name + L"_main" : name.substr(0, dot) + L"_main.exe";
  return exePath.substr(0, separator + 1) + companion;
}

void StartFlashCompanion(const std::wstring& exePath) {
  const std::wstring companion = FlashCompanionPath(exePath);
  if (companion.empty()) {
    WriteLog(L"[2144game hall] on notify exit of start path failed: %s", exePath.c_str());
    return;
  }
  // The working folder keeps its trailing separator, e.g. "D:\g\".
  const std::wstring folder = companion.substr(0, companion.find_last_of(L"\\/") + 1);
  const OwnedHandle process =
      StartThroughShell(nullptr, companion.c_str(), L"{\"type\":1}", folder.c_str(), SW_SHOWNORMAL);
  // GetLastError is evaluated as a log argument, right after the failed start.
  if (!process) WriteLog(L"[2144game hall] on notify exit of run failed: %lu, %s", GetLastError(), companion.c_str());
}

}  // namespace GAMELAUNCHER
