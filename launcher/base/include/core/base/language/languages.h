// The launcher's UI languages: the list the skin offers, the current language, its setting in
// hardConfig.ini, and the switch that reloads the toolkit's texts and tells every launcher window
// of every process to show them.
//
// Threads: LoadLanguageList and ChooseStartupLanguage run once on the UI thread during start-up,
// before any worker exists; the tables they fill are never written again, so any thread may read
// them. SwitchLanguage and ApplyLanguage run on the UI thread. GetLanguage and GetWebLocale may be
// called from worker threads while the UI thread switches: the current code is guarded.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

// The script folders' prefix of a channel that names no other.
inline constexpr char kLanguageScriptPrefix[] = "lang//";

class Languages {
 public:
  // workDir: the launcher's work folder, which holds hardConfig.ini; asked each time the setting
  // is read or saved, since a channel may find its data folder only once it runs.
  explicit Languages(std::function<std::wstring()> workDir);
  Languages(const Languages&) = delete;
  Languages& operator=(const Languages&) = delete;

  // Fills the tables from the skin's XML_LANG_LIST resource; a missing or broken list leaves them
  // empty. scriptPrefix (the channel's) comes before each code in the script paths.
  void LoadLanguageList(const std::string& scriptPrefix);
  // When no language is current: the saved setting, else the system's UI language. The code is
  // not checked against the list.
  void ChooseStartupLanguage();

  // [General] lang_name of hardConfig.ini; "" when missing.
  std::wstring ReadLanguageSetting() const;
  void SaveLanguage() const;

  // False when the code is already current or the list does not know it; otherwise makes it
  // current, applies and saves it.
  bool SwitchLanguage(const std::string& code);
  // Loads the code's texts into the toolkit (unless they are its current language already) and
  // broadcasts the reload message to the windows of every process.
  void ApplyLanguage(const std::string& code);

  std::string GetLanguage() const;
  // Copies the display names and the list's order; returns how many languages there are.
  size_t GetLanguageList(std::map<std::string, std::wstring>& names, std::vector<std::string>& order) const;
  // The web locale of the current language; "" when the list has none for it.
  std::string GetWebLocale() const;
  // The bytes of the skin file registered under the code, up to the first zero byte; "" when
  // there is no such file.
  std::string GetLanguageText(const std::string& code) const;
  std::string GetCurrentLanguageText() const;
  // "" when the list does not know the code.
  std::string GetLangScriptPath(const std::string& code) const;
  std::string GetCurrentLangScriptPath() const;

 private:
  std::wstring SettingsFile() const;

  const std::function<std::wstring()> workDir_;

  mutable std::mutex languageLock_;
  std::string language_;  // guarded by languageLock_

  // Written once by LoadLanguageList.
  std::map<std::string, std::wstring> languageNames_;
  std::vector<std::string> languageOrder_;  // a code once per item that carries it
  std::map<std::string, std::string> webLocales_;
  std::map<std::string, std::string> languageScripts_;
};

}  // namespace GAMELAUNCHER
