/*
 * Holds the UI languages read from the XML_LANG_LIST resource and the current language code. The
 * current code is guarded by languageLock_, while the tables are filled by LoadLanguageList and
 * read without it. ChooseStartupLanguage picks a code from the settings file or the system UI
 * language. SwitchLanguage changes the code, loads its text into the DuiLib resource manager,
 * broadcasts the reload message and saves the code to hardConfig.ini in the work directory.
 */
#include "core/base/language/languages.h"

#include <pugixml.hpp>

#include <utility>

#include "core/base/language/language_reload_message.h"
#include "duilib/resource_manager.h"
#include "support/files/path_text.h"
#include "support/system/ui_language.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr const wchar_t* kSettingsFileName = L"hardConfig.ini";
constexpr const wchar_t* kSettingsSection = L"General";
constexpr const wchar_t* kLanguageKey = L"lang_name";
constexpr DWORD kSettingCapacity = 260;

template <typename Value>
Value FindOrEmpty(const std::map<std::string, Value>& table, const std::string& code) {
  auto found = table.find(code);
  return found == table.end() ? Value() : found->second;
}

DuiLib::CResourceManager& Resources() { return *DuiLib::CResourceManager::GetInstance(); }

}  // namespace

Languages::Languages(std::function<std::wstring()> workDir) : workDir_(std::move(workDir)) {}

void Languages::LoadLanguageList(const std::string& scriptPrefix) {
  std::string bytes;
  // A missing or empty list resource leaves every table empty, so SwitchLanguage then refuses
  // every code.
  if (!Resources().ReadResource(L"XML_LANG_LIST", bytes) || bytes.empty()) return;
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) return;
  // Every sibling after the first item counts, whatever its name.
  for (pugi::xml_node node = document.child("language").child("item"); node; node = node.next_sibling()) {
    const std::string code = node.attribute("key").value();
    if (code.empty()) continue;
    // Prefix "res/" and code "en" give "res/en//lang.js". A repeated key keeps its first entries,
    // yet is pushed to the order list again.
    languageScripts_.emplace(code, scriptPrefix + code + "//lang.js");
    webLocales_.emplace(code, node.attribute("web_local").value());
    languageNames_.emplace(code, Utf8ToWide(node.text().get()));
    languageOrder_.push_back(code);
  }
}

void Languages::ChooseStartupLanguage() {
  // A language that is already set is kept.
  if (!GetLanguage().empty()) return;
  std::wstring code = ReadLanguageSetting();
  // Falls back to the system UI language when the settings file has no lang_name.
  if (code.empty()) GetUiLanguageCode(code);
  std::lock_guard<std::mutex> guard(languageLock_);
  language_ = WideToUtf8(code);
}

std::wstring Languages::ReadLanguageSetting() const {
  wchar_t buffer[kSettingCapacity] = {};
  // A missing file or key leaves the default empty string, and values longer than 259 characters
  // are cut.
  GetPrivateProfileStringW(kSettingsSection, kLanguageKey, L"", buffer, kSettingCapacity, SettingsFile().c_str());
  return buffer;
}

void Languages::SaveLanguage() const {
  WritePrivateProfileStringW(kSettingsSection, kLanguageKey, Utf8ToWide(GetLanguage()).c_str(), SettingsFile().c_str());
}

bool Languages::SwitchLanguage(const std::string& code) {
  {
    std::lock_guard<std::mutex> guard(languageLock_);
    // Refuses the current code and any code not in the loaded list. The check and the assignment
    // share one lock, so two switches to the same code cannot both pass.
    if (code == language_ || !languageScripts_.count(code)) return false;
    language_ = code;
  }
  // Applying and saving happen after the lock is released.
  ApplyLanguage(code);
  SaveLanguage();
  return true;
}

void Languages::ApplyLanguage(const std::string& code) {
  const std::wstring name = Utf8ToWide(code);
  // Resources reload only when the manager's language differs, but the broadcast is sent every
  // time.
  if (name != Resources().GetLanguage()) {
    Resources().SetLanguage(name.c_str());
    Resources().LoadLanguage(GetLanguageText(code));
  }
  DWORD recipients = BSM_APPLICATIONS;
  // BSF_POSTMESSAGE posts to the recipients without waiting for them.
  BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, LanguageReloadMessage(), kLanguageReloadWParam,
                          kLanguageReloadLParam);
}

std::string Languages::GetLanguage() const {
  std::lock_guard<std::mutex> guard(languageLock_);
  return language_;
}

size_t Languages::GetLanguageList(std::map<std::string, std::wstring>& names, std::vector<std::string>& order) const {
  names = languageNames_;
  order = languageOrder_;
  return names.size();
}

std::string Languages::GetWebLocale() const { return FindOrEmpty(webLocales_, GetLanguage()); }

std::string Languages::GetLanguageText(const std::string& code) const {
  std::string bytes;
  if (!Resources().ReadResource(Utf8ToWide(code).c_str(), bytes)) return {};
  // The text ends at the first NUL byte; without one, the whole resource is returned.
  return bytes.substr(0, bytes.find('\0'));
}

std::string Languages::GetCurrentLanguageText() const { return GetLanguageText(GetLanguage()); }

std::string Languages::GetLangScriptPath(const std::string& code) const { return FindOrEmpty(languageScripts_, code); }

std::string Languages::GetCurrentLangScriptPath() const { return GetLangScriptPath(GetLanguage()); }

// workDir_ is called each time, so the path follows whatever directory it currently reports.
std::wstring Languages::SettingsFile() const { return EnsureTrailingBackslash(workDir_()) + kSettingsFileName; }

}  // namespace GAMELAUNCHER
