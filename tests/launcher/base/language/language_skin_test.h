// A test world with a skin of the launcher's languages: the index res/res.xml, the language list
// and one text file per language, and hardConfig.ini's work folder.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/temp_world.h"

namespace GAMELAUNCHER {

// Two languages with a text each, "en" first.
extern const char* const kTwoLanguagesList;

class LanguageSkinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes and loads the skin index: the list under XML_LANG_LIST when given, and each text file
  // under its code. The files of kTwoLanguagesList by default.
  void WriteSkin(const std::optional<std::string>& languageList,
                 const std::map<std::string, std::string>& textFiles = DefaultTextFiles());
  static std::map<std::string, std::string> DefaultTextFiles();
  // A language file giving the id "Notice" its text.
  static std::string NoticeFile(const std::string& notice);

  std::wstring WorkDir() const;
  // The work folder as the languages ask for it: always the given one.
  static std::function<std::wstring()> AtFolder(std::wstring folder) {
    return [folder] { return folder; };
  }
  // [General] lang_name of hardConfig.ini in the work folder, "<none>" when it is missing.
  std::wstring SavedLanguage() const;

  kit::TempWorld world;
};

}  // namespace GAMELAUNCHER
