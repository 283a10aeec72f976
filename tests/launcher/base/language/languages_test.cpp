/*
 * Tests the Languages class against language lists that the LanguageSkinTest fixture writes into a
 * skin under a temporary work folder. The calls follow a fixed order: construct with a folder
 * source, call LoadLanguageList with a script prefix, call ChooseStartupLanguage, then call
 * SwitchLanguage. Along that path the tests check the code, name and web-locale tables, the script
 * paths, the startup choice taken from hardConfig.ini or the system language, the saving of a
 * switch, and the texts handed to the DuiLib resource manager.
 */
#include "core/base/language/languages.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "duilib/resource_manager.h"
#include "language_skin_test.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The toolkit's single resource manager; the switch tests read its language name and texts after
// each Languages call.
DuiLib::CResourceManager& Resources() { return *DuiLib::CResourceManager::GetInstance(); }

using LanguageListTest = LanguageSkinTest;

// Each case writes one list and loads it into a fresh Languages, so no state carries from one case
// to the next. Codes in webLocales must be accepted by SwitchLanguage and yield their web locale.
// Codes in refused must be rejected and have an empty script path.
TEST_F(LanguageListTest, TablesFollowTheItemsOfTheList) {
  struct Case {
    const char* name;
    // std::nullopt means no list file is written at all, which differs from the empty string case.
    std::optional<std::string> list;
    // Keeps every item in list order, repeats included, while the names map keeps one entry per
    // code.
    std::vector<std::string> order;
    std::map<std::string, std::wstring> names;
    std::map<std::string, std::string> webLocales;
    std::vector<std::string> refused;
  };
  const Case cases[] = {
      {"a repeated code is listed each time, its first item wins",
       "<language><item key=\"en\" web_local=\"en-US\">English</item>"
       "<item key=\"zh_CN\" web_local=\"zh-CN\">简体中文</item>"
       "<item key=\"en\" web_local=\"en-GB\">British</item></language>",
       {"en", "zh_CN", "en"},
       {{"en", L"English"}, {"zh_CN", L"简体中文"}},
       {{"en", "en-US"}, {"zh_CN", "zh-CN"}},
       {}},
      {"items without a key contribute nothing",
       "<language><item web_local=\"xx\">No key</item><item key=\"\" web_local=\"yy\">Empty key</item>"
       "<item key=\"fr\" web_local=\"fr-FR\" sim_locale=\"fr\">Français</item></language>",
       {"fr"},
       {{"fr", L"Français"}},
       {{"fr", "fr-FR"}},
       {"xx", "yy"}},
      {"an item without a text or locale is still a language",
       "<language><item key=\"de\"/></language>",
       {"de"},
       {{"de", L""}},
       {{"de", ""}},
       {}},
      {"a sibling of another name after the first item counts",
       "<language><item key=\"en\">English</item><!-- note --><lang key=\"de\" web_local=\"de-DE\">Deutsch</lang>"
       "</language>",
       {"en", "de"},
       {{"en", L"English"}, {"de", L"Deutsch"}},
       {{"en", ""}, {"de", "de-DE"}},
       {}},
      {"elements before the first item are not read",
       "<language><lang key=\"de\">Deutsch</lang><item key=\"en\">English</item></language>",
       {"en"},
       {{"en", L"English"}},
       {{"en", ""}},
       {"de"}},
      {"a root of another name holds no languages",
       "<languages><item key=\"en\">English</item></languages>",
       {},
       {},
       {},
       {"en"}},
      {"a list without items holds no languages",
       "<language><lang key=\"en\">English</lang></language>",
       {},
       {},
       {},
       {"en"}},
      {"a list that does not parse leaves the tables empty",
       "<language><item key=\"en\">English</item>",
       {},
       {},
       {},
       {"en"}},
      {"an empty list file leaves the tables empty", "", {}, {}, {}, {"en"}},
      {"without a list the tables stay empty", std::nullopt, {}, {}, {}, {"en", "zh_CN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSkin(c.list);
    // The constructor takes a source of the work folder rather than a fixed path; the lambda in a
    // later test shows it may be any callable.
    Languages languages(AtFolder(WorkDir()));
    languages.LoadLanguageList(kLanguageScriptPrefix);

    std::map<std::string, std::wstring> names;
    std::vector<std::string> order;
    // The count returned is that of the distinct codes. In the first case, three items give an
    // order of three entries but a count of two.
    EXPECT_EQ(languages.GetLanguageList(names, order), c.names.size());
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(names, c.names);
    // The map iterates in code order, so each switch goes to a code other than the current one. In
    // the fourth case, de comes before en, and both switches are accepted.
    for (const auto& [code, webLocale] : c.webLocales) {
      EXPECT_TRUE(languages.SwitchLanguage(code)) << code;
      EXPECT_EQ(languages.GetWebLocale(), webLocale) << code;
    }
    for (const std::string& code : c.refused) {
      EXPECT_FALSE(languages.SwitchLanguage(code)) << code;
      EXPECT_EQ(languages.GetLangScriptPath(code), "") << code;
    }
  }
}

// A script path is the prefix, then the code, then "//lang.js". For example, "lang//dv-" with "en"
// gives "lang//dv-en//lang.js".
TEST_F(LanguageListTest, ScriptPathsStartWithTheChannelsPrefix) {
  struct Case {
    const char* prefix;
    const char* enScript;
  };
  const Case cases[] = {
      {"lang//dv-", "lang//dv-en//lang.js"},
      {kLanguageScriptPrefix, "lang//en//lang.js"},
  };
  WriteSkin(kTwoLanguagesList);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Languages languages(AtFolder(WorkDir()));
    languages.LoadLanguageList(c.prefix);
    EXPECT_EQ(languages.GetLangScriptPath("en"), c.enScript);
    // The current script path stays empty until a startup choice is made, even with the list
    // loaded.
    EXPECT_EQ(languages.GetCurrentLangScriptPath(), "") << "no language is current yet";
    languages.ChooseStartupLanguage();
    EXPECT_EQ(languages.GetCurrentLangScriptPath(), c.enScript);
  }
}

using LanguageStartupTest = LanguageSkinTest;

// A non-empty lang_name under [General] decides the startup language. Section and key match
// regardless of case, as the fourth case shows. Without one, the language comes from the system UI
// language, which the test sets through DV_WIN32_UI_LANGUAGE, and 0x0407 is expected to give de. A
// code missing from the list is still taken, but its web locale is empty.
TEST_F(LanguageStartupTest, TheSavedCodeElseTheSystemLanguageIsCurrent) {
  struct Case {
    const char* name;
    std::optional<std::string> settings;
    const char* uiLanguage;
    const char* language;
    const char* webLocale;
  };
  const Case cases[] = {
      {"the saved code wins over the system's", "[General]\r\nlang_name=zh_CN\r\n", "0x0407", "zh_CN", "zh-CN"},
      {"without a setting the system's language, though the list lacks it", std::nullopt, "0x0407", "de", ""},
      {"an empty setting counts as none", "[General]\r\nlang_name=\r\n", "de_DE", "de", ""},
      {"a saved code the list lacks stays", "[general]\r\nLANG_NAME=fr\r\n", "en_US", "fr", ""},
  };
  WriteSkin(kTwoLanguagesList);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the settings file keeps one case's saved code from reaching the next.
    std::remove(world.Path("work/hardConfig.ini").c_str());
    if (c.settings) world.WriteFile("work/hardConfig.ini", *c.settings);
    world.SetEnv("DV_WIN32_UI_LANGUAGE", c.uiLanguage);
    Languages languages(AtFolder(WorkDir()));
    languages.LoadLanguageList(kLanguageScriptPrefix);
    // Before the startup choice, no language is current.
    EXPECT_EQ(languages.GetLanguage(), "");
    languages.ChooseStartupLanguage();
    EXPECT_EQ(languages.GetLanguage(), c.language);
    EXPECT_EQ(languages.GetWebLocale(), c.webLocale);
  }
}

TEST_F(LanguageStartupTest, ALanguageAlreadyCurrentIsKept) {
  WriteSkin(kTwoLanguagesList);
  Languages languages(AtFolder(WorkDir()));
  languages.LoadLanguageList(kLanguageScriptPrefix);
  ASSERT_TRUE(languages.SwitchLanguage("zh_CN"));
  world.WriteFile("work/hardConfig.ini", "[General]\r\nlang_name=en\r\n");
  languages.ChooseStartupLanguage();
  EXPECT_EQ(languages.GetLanguage(), "zh_CN");
}

using LanguageSwitchTest = LanguageSkinTest;

TEST_F(LanguageSwitchTest, ASwitchIsSavedAndARestartStartsInIt) {
  // The work folder as given, with or without its closing separator.
  for (const std::wstring& workDir : {WorkDir(), WorkDir().substr(0, WorkDir().size() - 1)}) {
    // Each round starts with no saved setting, so the second round does not read the first round's
    // switch.
    std::remove(world.Path("work/hardConfig.ini").c_str());
    WriteSkin(kTwoLanguagesList);
    Languages first(AtFolder(workDir));
    first.LoadLanguageList(kLanguageScriptPrefix);
    first.ChooseStartupLanguage();
    ASSERT_EQ(first.GetLanguage(), "en");
    EXPECT_EQ(SavedLanguage(), L"<none>") << "the start-up choice is not saved";

    EXPECT_TRUE(first.SwitchLanguage("zh_CN"));
    EXPECT_EQ(first.GetLanguage(), "zh_CN");
    EXPECT_EQ(first.GetWebLocale(), "zh-CN");
    EXPECT_EQ(SavedLanguage(), L"zh_CN");

    // The second instance never loads the list, yet it still starts in the saved code, because a
    // saved code is kept whether or not the list has it.
    Languages restarted(AtFolder(workDir));
    EXPECT_EQ(restarted.ReadLanguageSetting(), L"zh_CN");
    restarted.ChooseStartupLanguage();
    EXPECT_EQ(restarted.GetLanguage(), "zh_CN");
  }
}

// The folder source is asked on every use. It is empty at construction and set only after loading,
// and both the read and the save go to data/, leaving the work folder untouched.
TEST_F(LanguageSwitchTest, TheSettingLiesInTheWorkFolderOfTheMomentItIsUsed) {
  // A channel may find its data folder only once its state runs, after the languages were made.
  std::wstring dataFolder;
  world.WriteFile("data/hardConfig.ini", "[General]\r\nlang_name=zh_CN\r\n");
  WriteSkin(kTwoLanguagesList);
  Languages languages([&dataFolder] { return dataFolder; });
  languages.LoadLanguageList(kLanguageScriptPrefix);
  dataFolder = Utf8ToWide(world.Path("data/"));

  EXPECT_EQ(languages.ReadLanguageSetting(), L"zh_CN");
  EXPECT_TRUE(languages.SwitchLanguage("en"));
  EXPECT_EQ(languages.ReadLanguageSetting(), L"en");
  EXPECT_EQ(SavedLanguage(), L"<none>") << "nothing went to the folder given before";
}

// Refusing a code leaves the current language, the saved setting and the toolkit's state as they
// were.
TEST_F(LanguageSwitchTest, ARefusedSwitchChangesNothing) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"the current code", "en"},
      {"a code the list lacks", "de"},
      {"no code", ""},
  };
  WriteSkin(kTwoLanguagesList);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Languages languages(AtFolder(WorkDir()));
    languages.LoadLanguageList(kLanguageScriptPrefix);
    languages.ChooseStartupLanguage();
    // Loading the startup text into the toolkit first makes "Notice" resolve through it before the
    // switch is tried.
    ASSERT_TRUE(Resources().LoadLanguage(languages.GetCurrentLanguageText()));

    EXPECT_FALSE(languages.SwitchLanguage(c.code));
    EXPECT_EQ(languages.GetLanguage(), "en");
    EXPECT_EQ(SavedLanguage(), L"<none>");
    // Loading a text alone leaves the toolkit's language name empty; an accepted switch sets it,
    // as the next test shows.
    EXPECT_EQ(Resources().GetLanguage(), L"");
    EXPECT_EQ(Resources().GetText(L"Notice"), L"Notice");
  }
}

// An accepted switch puts the new language's texts into the toolkit. zh_CN turns "Notice" into 提示,
// and switching back restores the English text.
TEST_F(LanguageSwitchTest, TheToolkitShowsTheTextsOfTheNewLanguage) {
  WriteSkin(kTwoLanguagesList);
  Languages languages(AtFolder(WorkDir()));
  languages.LoadLanguageList(kLanguageScriptPrefix);
  languages.ChooseStartupLanguage();
  ASSERT_TRUE(Resources().LoadLanguage(languages.GetCurrentLanguageText()));
  ASSERT_EQ(Resources().GetText(L"Notice"), L"Notice");

  EXPECT_TRUE(languages.SwitchLanguage("zh_CN"));
  EXPECT_EQ(Resources().GetLanguage(), L"zh_CN");
  EXPECT_EQ(Resources().GetText(L"Notice"), L"提示");

  EXPECT_TRUE(languages.SwitchLanguage("en"));
  EXPECT_EQ(Resources().GetLanguage(), L"en");
  EXPECT_EQ(Resources().GetText(L"Notice"), L"Notice");
}

using LanguageTextTest = LanguageSkinTest;

// GetLanguageText returns the file registered for a code, cut at its first zero byte. An
// unregistered code, a removed file or an empty code each give an empty string. No list is loaded
// here, so the lookup does not go through the list.
TEST_F(LanguageTextTest, TheFileOfTheCodeUpToItsFirstZeroByte) {
  struct Case {
    const char* name;
    const char* code;
    std::string text;
  };
  const Case cases[] = {
      {"the whole file", "en", NoticeFile("Notice")},
      {"up to the first zero byte", "zh_CN", NoticeFile("提示")},
      {"no file registered under the code", "de", ""},
      {"a registered file that is gone", "fr", ""},
      {"no code", "", ""},
  };
  // The zh_CN file continues after a zero byte with more markup, which the expected text leaves
  // out.
  WriteSkin(kTwoLanguagesList, {{"en", NoticeFile("Notice")},
                                {"zh_CN", NoticeFile("提示") + std::string(1, '\0') + "<text id=\"x\"/>"},
                                {"fr", NoticeFile("Avis")}});
  // Removing the fr file leaves fr registered but with nothing to read.
  std::remove(world.Path("res/lang/fr.xml").c_str());
  Languages languages(AtFolder(WorkDir()));
  for (const Case& c : cases) {
    EXPECT_EQ(languages.GetLanguageText(c.code), c.text) << c.name;
  }
  // After the startup choice picks en, the current text is the en file.
  languages.ChooseStartupLanguage();
  EXPECT_EQ(languages.GetCurrentLanguageText(), NoticeFile("Notice"));
}

}  // namespace
}  // namespace GAMELAUNCHER
