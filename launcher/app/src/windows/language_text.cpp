/*
 * Looks up a text key in the current language through DuiLib's resource manager.
 */
#include "core/app/windows/language_text.h"

#include "UIlib.h"

namespace GAMELAUNCHER {

std::wstring LanguageText(const wchar_t* key) { return DuiLib::CResourceManager::GetInstance()->GetText(key); }

}  // namespace GAMELAUNCHER
