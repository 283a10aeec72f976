// The browser-window library's engine processes ("qlkitWebEngine.exe") of the current user, which
// the hall channels end before their login page opens and when their state goes: a copy left by
// an earlier launcher would keep the library from showing the page.
#pragma once

#include <chrono>

namespace GAMELAUNCHER {

inline constexpr wchar_t kWebEngineProcessName[] = L"qlkitWebEngine.exe";
inline constexpr int kWebEngineCopiesEnded = 3;
inline constexpr std::chrono::milliseconds kWebEngineSettle{500};

// Ends up to kWebEngineCopiesEnded of them.
void EndWebEngines();
// EndWebEngines, then waits kWebEngineSettle.
void EndWebEnginesAndSettle();

}  // namespace GAMELAUNCHER
