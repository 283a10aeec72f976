// The browser-window library's engine processes ("qlkitWebEngine.exe" beside the launcher), which
// the hall channels end before their login page opens and when their state goes: a copy left by
// an earlier launcher would keep the library from showing the page. Only this installation's
// copies are ended: another installation's engine may be showing that launcher's page.
#pragma once

#include <chrono>
#include <string>

namespace GAMELAUNCHER {

inline constexpr wchar_t kWebEngineProcessName[] = L"qlkitWebEngine.exe";
inline constexpr std::chrono::milliseconds kWebEngineSettle{500};

// Ends the engines whose executable is exeDir + kWebEngineProcessName; exeDir ends with a
// separator.
void EndWebEngines(const std::wstring& exeDir);
// EndWebEngines, then waits kWebEngineSettle.
void EndWebEnginesAndSettle(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
