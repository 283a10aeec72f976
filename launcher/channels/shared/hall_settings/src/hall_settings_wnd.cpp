/*
 * Settings window for the login page. InitWindow loads the game path, the auto-start value, the
 * restart-login flag and the language list into the controls, and each control handler writes its
 * change back at once. A folder change runs through FolderMigration, and the end of the move calls
 * SaveGamePath, which stores the new path. OnFinalMessage sets closed_, the signal HallSettings
 * uses to delete the object.
 */
#include "channels/shared/hall_settings/hall_settings_wnd.h"

#include <map>
#include <utility>
#include <vector>

#include "channels/shared/hall_settings/plain_game_path.h"
#include "core/app/migration/game_folder_change.h"
#include "core/app/migration/game_folder_choice.h"
#include "core/app/migration/install_path_store.h"
#include "core/app/migration/migration_dialogs.h"
#include "core/app/migration/migration_target.h"
#include "core/app/settings/auto_start_setting.h"
#include "core/app/settings/hard_config.h"
#include "core/app/settings/restart_login_setting.h"
#include "core/app/windows/language_text.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Used both for an unsuitable drive and for too little space, so both cases show the same text.
constexpr const wchar_t* kNoSpace =
    L"Insufficient disk space. Please allocate disk space or change the install location and try again.";

// Built again for each folder change, with every text passed through LanguageText.
MigrationTexts HallMigrationTexts() {
  MigrationTexts texts;
  texts.unsuitableDrive = LanguageText(kNoSpace);
  texts.overlapping = LanguageText(L"The chosen folder does not meet the requirements, please check!");
  texts.notEnoughSpace = LanguageText(kNoSpace);
  texts.ask = LanguageText(L"Do you need to migrate the game directory?");
  texts.migrating = LanguageText(L"Migrating...");
  texts.confirm = LanguageText(L"OK");
  return texts;
}

const FolderDialogTexts& HallFolderDialogTexts() {
  // Unlike the migration texts, these dialog texts are not passed through LanguageText.
  static const FolderDialogTexts texts{L"Select Game Path：", L""};
  return texts;
}

}  // namespace

// Routes skin controls to their handlers by name, so these names must match controls in the skin
// file.
DUI_BEGIN_MESSAGE_MAP(HallSettingsWnd, WndBase)
DUI_ON_ITEMSELECT_CTRNAME(L"lang_list", OnLanguageSelected)
DUI_ON_CLICK_CTRNAME(L"btn_langapply", OnApplyLanguage)
DUI_ON_CLICK_CTRNAME(L"btn_change_folder", OnChangeFolder)
DUI_ON_SELECTCHANGED_CTRNAME(L"btn_boot", OnBootChanged)
DUI_ON_SELECTCHANGED_CTRNAME(L"btn_game_exit", OnGameExitChanged)
DUI_END_MESSAGE_MAP()

HallSettingsWnd::HallSettingsWnd(std::shared_ptr<GameConfig> config, AppServices& host,
                                 std::function<void()> reloadLoginPage)
    : config_(std::move(config)),
      host_(host),
      reloadLoginPage_(std::move(reloadLoginPage)),
      hardConfig_(HardConfigPath(host.GetWorkDir())),
      runValueName_(MigrationFolderName(config_->sdkFolderName, config_->sguid)) {}

void HallSettingsWnd::InitWindow() {
  WndBase::InitWindow();
  // Moving is offered only when openAutoInstallPath is "1"; otherwise gamePath_ stays empty and
  // the path row is hidden if the skin has one.
  if (config_->openAutoInstallPath == "1") {
    gamePath_ = Utf8ToWide(config_->gameFolder.Get());
    pathEdit_ = m_pm.FindControl(L"path_edit");
    if (pathEdit_) pathEdit_->SetText(gamePath_.c_str());
  } else if (DuiLib::CControlUI* pathRow = m_pm.FindControl(L"path_verlayout")) {
    pathRow->SetVisible(false);
  }
  // dynamic_cast leaves a pointer null when the control is missing or of another type, and every
  // later use of these pointers checks for null.
  bootCheck_ = dynamic_cast<DuiLib::CCheckBoxUI*>(m_pm.FindControl(L"btn_boot"));
  gameExitCheck_ = dynamic_cast<DuiLib::CCheckBoxUI*>(m_pm.FindControl(L"btn_game_exit"));
  langApplyBtn_ = m_pm.FindControl(L"btn_langapply");
  if (bootCheck_) bootCheck_->SetCheck(IsAutoStartValueSet(runValueName_));
  if (gameExitCheck_) gameExitCheck_->SetCheck(IsRestartLoginEnabled(hardConfig_));
  FillLanguageList();
}

void HallSettingsWnd::FillLanguageList() {
  langList_ = dynamic_cast<DuiLib::CListUI*>(m_pm.FindControl(L"lang_list"));
  if (langList_ == nullptr) return;
  std::map<std::string, std::wstring> names;
  std::vector<std::string> order;
  host_.GetLanguageList(names, order);
  const std::string current = host_.GetLanguage();
  int currentIndex = -1;
  for (const std::string& code : order) {
    const auto name = names.find(code);
    // Codes in order that have no name are skipped, so a list index can differ from the code's
    // position in order.
    if (name == names.end()) continue;
    auto* item = new DuiLib::CListLabelElementUI;
    item->SetText(name->second.c_str());
    item->SetUserData(Utf8ToWide(code).c_str());
    langList_->Add(item);
    // Taken right after Add, so this is the index of the item just added.
    if (code == current) currentIndex = langList_->GetCount() - 1;
  }
  // Selects the current language, or the first item when the current one is not listed; an empty
  // list gets no selection.
  if (langList_->GetCount() > 0) langList_->SelectItem(currentIndex >= 0 ? currentIndex : 0, false, false);
  ShowLanguageApply();
}

std::string HallSettingsWnd::SelectedLanguage() const {
  if (langList_ == nullptr || langList_->GetCurSel() < 0) return "";
  // The item's user data holds the language code as wide text, converted back to UTF-8.
  return WideToUtf8(langList_->GetItemAt(langList_->GetCurSel())->GetUserData());
}

void HallSettingsWnd::ShowLanguageApply() {
  if (langApplyBtn_ == nullptr) return;
  const std::string selected = SelectedLanguage();
  // Apply is shown only when a language other than the current one is selected.
  langApplyBtn_->SetVisible(!selected.empty() && selected != host_.GetLanguage());
}

LRESULT HallSettingsWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_NCLBUTTONDBLCLK) {
    bHandled = TRUE;
    return 0;
  }
  return WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void HallSettingsWnd::OnFinalMessage(HWND hWnd) {
  WndBase::OnFinalMessage(hWnd);
  // Set after the base handler runs; from here on HallSettings may delete the object, and
  // SaveGamePath stops touching the edit.
  closed_ = true;
}

void HallSettingsWnd::OnLanguageSelected(DuiLib::TNotifyUI& /*msg*/) { ShowLanguageApply(); }

void HallSettingsWnd::OnApplyLanguage(DuiLib::TNotifyUI& /*msg*/) {
  const std::string selected = SelectedLanguage();
  if (selected.empty()) return;
  // The login page reloads only when the switch succeeds; the apply button is re-evaluated either
  // way.
  if (host_.SwitchLanguage(selected) && reloadLoginPage_) reloadLoginPage_();
  ShowLanguageApply();
}

void HallSettingsWnd::OnBootChanged(DuiLib::TNotifyUI& /*msg*/) {
  // Writes the Run value named by runValueName_ straight from the checkbox state.
  if (bootCheck_) SetAutoStartValue(runValueName_, bootCheck_->GetCheck());
}

void HallSettingsWnd::OnGameExitChanged(DuiLib::TNotifyUI& /*msg*/) {
  // Stores the restart-login choice in the hard config file as soon as the box changes.
  if (gameExitCheck_) SetRestartLogin(hardConfig_, gameExitCheck_->GetCheck());
}

void HallSettingsWnd::OnChangeFolder(DuiLib::TNotifyUI& /*msg*/) {
  // The last move, cancelled or not, has its say before the next one starts from gamePath_.
  migration_.Finish();
  // The dialog starts at the current folder; an empty result leaves everything as it was.
  const std::wstring chosen = ChooseGameFolder(m_hWnd, gamePath_, HallFolderDialogTexts());
  if (chosen.empty()) return;
  // Paths with other characters are refused before any migration starts, with a tip in the current
  // language.
  if (!IsPlainGamePath(chosen)) {
    ShowMigrationTips(L"", LanguageText(L"Please install in a path with only English letters."), LanguageText(L"OK"),
                      L"", m_hWnd, L"XML_MIGRATION_TIPS", nullptr, 0);
    return;
  }
  // SaveGamePath receives the target once the migration reports it; until then gamePath_ still
  // names the source folder.
  ChangeGameFolder(
      m_hWnd, gamePath_, chosen, runValueName_, migration_, [this](const std::wstring& target) { SaveGamePath(target); },
      HallMigrationTexts());
}

void HallSettingsWnd::SaveGamePath(const std::wstring& path) {
  gamePath_ = path;
  // Stored in both the configuration and the hard config file before the edit is updated.
  SaveGameInstallPath(*config_, hardConfig_, path);
  // A move's end report may come after the window has gone.
  if (pathEdit_ && !closed_) pathEdit_->SetText(path.c_str());
}

}  // namespace GAMELAUNCHER
