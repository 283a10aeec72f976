// The user's interface language as the launcher's short language code.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// out = the code of the primary language of the user's default interface language: "ar", "de",
// "en", "es", "fr", "it", "jp", "kr", "pl", "pt", "ru", "th", "tr", "id", "vi", and for Chinese
// "zh_CN" (ids 0x0004, 0x0804, 0x1004, 0x7804) or "zh_TW" (every other Chinese id); "en" for any
// other language. Always true.
bool GetUiLanguageCode(std::wstring& out);

}  // namespace GAMELAUNCHER
