// The text the launcher shows for an English wording: the current language's entry with that
// wording as its id, or the wording itself when the language has none.
//
// Threads: UI thread.
#pragma once

#include <string>

namespace GAMELAUNCHER {

std::wstring LanguageText(const wchar_t* key);

}  // namespace GAMELAUNCHER
