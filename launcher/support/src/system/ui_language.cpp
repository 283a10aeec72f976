/*
 * Maps the user's default UI language to a short code. Chinese is resolved by sublanguage first,
 * then the primary language table applies, and any other language gives "en".
 */
#include "support/system/ui_language.h"

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

const wchar_t* ChineseCode(LANGID language) {
  switch (language) {
    case 0x0004:
    case 0x0804:
    case 0x1004:
    case 0x7804:
      return L"zh_CN";
    default:
      return L"zh_TW";
  }
}

}  // namespace

bool GetUiLanguageCode(std::wstring& out) {
  static const struct {
    BYTE primary;
    const wchar_t* code;
  } kCodes[] = {{0x01, L"ar"}, {0x07, L"de"}, {0x09, L"en"}, {0x0A, L"es"}, {0x0C, L"fr"},
                {0x10, L"it"}, {0x11, L"jp"}, {0x12, L"kr"}, {0x15, L"pl"}, {0x16, L"pt"},
                {0x19, L"ru"}, {0x1E, L"th"}, {0x1F, L"tr"}, {0x21, L"id"}, {0x2A, L"vi"}};
  const LANGID language = GetUserDefaultUILanguage();
  // 0x0409 gives 0x09 and "en". 0x0804 gives 0x04 and "zh_CN", while 0x0404 gives "zh_TW".
  const BYTE primary = static_cast<BYTE>(language & 0xFF);
  out = L"en";
  if (primary == 0x04) out = ChineseCode(language);
  for (const auto& entry : kCodes) {
    if (entry.primary == primary) out = entry.code;
  }
  // out always holds a non-empty code, so the result is always true.
  return !out.empty();
}

}  // namespace GAMELAUNCHER
