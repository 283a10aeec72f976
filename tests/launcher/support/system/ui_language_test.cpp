/*
 * Checks that GetUiLanguageCode maps each value set in the DV_WIN32_UI_LANGUAGE environment
 * variable to the expected short language code, and reports success every time.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/system/ui_language.h"

namespace GAMELAUNCHER {
namespace {

TEST(UiLanguage, CodesOfTheUsersLanguage) {
  kit::TempWorld world;
  struct Case {
    const char* language;
    const wchar_t* code;
  } cases[] = {
      {"0x0C04", L"zh_TW"},   {"0x0404", L"zh_TW"}, {"0x7C04", L"zh_TW"}, {"0x1004", L"zh_CN"}, {"0x0804", L"zh_CN"},
      {"0x0004", L"zh_CN"},   {"0x7804", L"zh_CN"}, {"0x0416", L"pt"},    {"0x0816", L"pt"},    {"0x0405", L"en"},
      {"0x0411", L"jp"},      {"0x0412", L"kr"},    {"0x0409", L"en"},    {"0x0809", L"en"},    {"0x0401", L"ar"},
      {"0x0407", L"de"},      {"0x0C0A", L"es"},    {"0x040C", L"fr"},    {"0x0410", L"it"},    {"0x0415", L"pl"},
      {"0x0419", L"ru"},      {"0x041E", L"th"},    {"0x041F", L"tr"},    {"0x0421", L"id"},    {"0x042A", L"vi"},
      {"de_DE.UTF-8", L"de"},
  };
  // Several values share one code, and the last case is a locale name rather than a number.
  for (const auto& c : cases) {
    world.SetEnv("DV_WIN32_UI_LANGUAGE", c.language);
    std::wstring code;
    EXPECT_TRUE(GetUiLanguageCode(code));
    EXPECT_EQ(code, c.code) << c.language;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
