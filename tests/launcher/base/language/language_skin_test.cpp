/*
 * Builds a temporary skin for the language tests. SetUp fixes the UI language through the
 * environment and points the paint manager at the world's res folder. WriteSkin writes the list
 * and text files plus a res.xml index naming them, then loads that index through the resource
 * manager. TearDown ends the paint manager so no state carries into the next test, and
 * SavedLanguage reads the choice stored in the work folder's hardConfig.ini.
 */
#include "language_skin_test.h"

#include "duilib/paint_manager.h"
#include "duilib/resource_manager.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

// Keys "en" and "zh_CN", each with web_local and sim_locale attributes, with "en" listed first.
const char* const kTwoLanguagesList =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<language>\n"
    "  <item key=\"en\" web_local=\"en-US\" sim_locale=\"en\">English</item>\n"
    "  <item key=\"zh_CN\" web_local=\"zh-CN\" sim_locale=\"zh\">简体中文</item>\n"
    "</language>\n";

void LanguageSkinTest::SetUp() {
  // The machine's own language must not decide any case.
  world.SetEnv("DV_WIN32_UI_LANGUAGE", "en_US");
  // WriteSkin loads the bare name res.xml, which it writes under this folder, so the path must be
  // set before any WriteSkin call.
  DuiLib::CPaintManagerUI::SetResourcePath(Utf8ToWide(world.Path("res")).c_str());
}

void LanguageSkinTest::TearDown() { DuiLib::CPaintManagerUI::Term(); }

void LanguageSkinTest::WriteSkin(const std::optional<std::string>& languageList,
                                 const std::map<std::string, std::string>& textFiles) {
  std::string index = "<Res>\n";
  // With no list given, the index has no xml section, which covers cases without XML_LANG_LIST.
  if (languageList) {
    world.WriteFile("res/xml/lang_list.xml", *languageList);
    index += "  <xml><Item name=\"XML_LANG_LIST\" path=\"xml/lang_list.xml\"/></xml>\n";
  }
  index += "  <lang>\n";
  // std::map iterates in key order, so the index lists "en" before "zh_CN".
  for (const auto& [code, content] : textFiles) {
    world.WriteFile("res/lang/" + code + ".xml", content);
    index += "    <Item name=\"" + code + "\" path=\"lang/" + code + ".xml\"/>\n";
  }
  world.WriteFile("res/res.xml", index + "  </lang>\n</Res>\n");
  // ASSERT here returns only from this helper, and the calling test continues after a failed load.
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml"));
}

std::map<std::string, std::string> LanguageSkinTest::DefaultTextFiles() {
  return {{"en", NoticeFile("Notice")}, {"zh_CN", NoticeFile("提示")}};
}

std::string LanguageSkinTest::NoticeFile(const std::string& notice) {
  return "<texts><text id=\"Notice\">" + notice + "</text></texts>";
}

// The trailing slash lets callers append a file name directly, as SavedLanguage does with
// hardConfig.ini.
std::wstring LanguageSkinTest::WorkDir() const { return Utf8ToWide(world.Path("work/")); }

std::wstring LanguageSkinTest::SavedLanguage() const {
  wchar_t buffer[64] = {};
  GetPrivateProfileStringW(L"General", L"lang_name", L"<none>", buffer, 64, (WorkDir() + L"hardConfig.ini").c_str());
  return buffer;
}

}  // namespace GAMELAUNCHER
