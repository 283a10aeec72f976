// The settings window a login page opens: the UI language, start with the system, back to the
// login page after the game, and the game's folder, which it moves with the core's migration.
// The Run value and the moved game's folder are named by the configuration's folder name, or
// "dvgame_" + the instance id without one.
//
// The object outlives its window: closed() turns true once the window is gone, however it went,
// and the owner (HallSettings) deletes it then. Deleting it cancels a running move and waits for
// the copy's worker.
//
// Threads: UI thread; the move's end is reported back to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UIlib.h"
#include "core/app/app/app_services.h"
#include "core/app/migration/folder_migration.h"
#include "core/app/windows/wnd_base.h"
#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

class HallSettingsWnd : public WndBase {
 public:
  // reloadLoginPage shows the login page again after a language switch.
  HallSettingsWnd(std::shared_ptr<GameConfig> config, AppServices& host, std::function<void()> reloadLoginPage);

  bool closed() const { return closed_; }
  const std::wstring& runValueName() const { return runValueName_; }

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"WangYouWindowSet"; }
  std::wstring GetSkinFile() override { return L"XML_HALL_WINDOW_SET"; }
  void InitWindow() override;
  // A double click on the caption neither maximises nor restores.
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Also when the window went without WM_CLOSE, with its owner for instance.
  void OnFinalMessage(HWND hWnd) override;

 private:
  void FillLanguageList();
  // The code of the selected language; empty without a selection.
  std::string SelectedLanguage() const;
  void OnLanguageSelected(DuiLib::TNotifyUI& msg);
  void OnApplyLanguage(DuiLib::TNotifyUI& msg);
  void OnBootChanged(DuiLib::TNotifyUI& msg);
  void OnGameExitChanged(DuiLib::TNotifyUI& msg);
  void OnChangeFolder(DuiLib::TNotifyUI& msg);
  void ShowLanguageApply();
  void SaveGamePath(const std::wstring& path);

  const std::shared_ptr<GameConfig> config_;
  AppServices& host_;
  const std::function<void()> reloadLoginPage_;
  const std::wstring hardConfig_;
  const std::wstring runValueName_;
  DuiLib::CControlUI* pathEdit_ = nullptr;
  DuiLib::CCheckBoxUI* bootCheck_ = nullptr;
  DuiLib::CCheckBoxUI* gameExitCheck_ = nullptr;
  DuiLib::CListUI* langList_ = nullptr;
  DuiLib::CControlUI* langApplyBtn_ = nullptr;
  std::wstring gamePath_;  // empty when moving is not offered
  bool closed_ = false;
  FolderMigration migration_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
