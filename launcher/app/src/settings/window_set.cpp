/*
 * Settings dialog for one game, covering the install folder, starting with Windows and
 * restart_login. The message map sends clicks and checkbox changes to the handlers, and each
 * checkbox writes its own setting as soon as it changes. A folder change runs as a move through
 * migration_, whose callback updates installPath_ and saves it. Apply saves installPath_ once more
 * and closes the dialog, while Cancel only closes it, so checkbox changes made before Cancel stay
 * written.
 */
#include "core/app/settings/window_set.h"

#include <utility>

#include "core/app/migration/game_folder_change.h"
#include "core/app/migration/game_folder_choice.h"
#include "core/app/migration/migration_target.h"
#include "core/app/settings/auto_start_setting.h"
#include "core/app/settings/hard_config.h"
#include "core/app/settings/install_path_setting.h"
#include "core/app/settings/restart_login_setting.h"
#include "support/shell/window_front.h"

namespace GAMELAUNCHER {
namespace {

// A captioned popup with a system menu and a minimize box, but with no maximize box or sizing
// frame.
constexpr DWORD kWindowSetStyle = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(WindowSet, WndBase)
DUI_ON_CLICK_CTRNAME(L"btn_change_folder", OnChangeFolder)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"btn_cancle", OnCancel)
DUI_ON_SELECTCHANGED_CTRNAME(L"btn_boot", OnBootChanged)
DUI_ON_SELECTCHANGED_CTRNAME(L"btn_game_exit", OnGameExitChanged)
DUI_END_MESSAGE_MAP()

WindowSet::WindowSet(std::shared_ptr<GameConfig> gameConfig, std::wstring folderName, const std::wstring& workDir)
    : gameConfig_(std::move(gameConfig)),
      workDir_(workDir),
      hardConfig_(HardConfigPath(workDir)),
      folderName_(std::move(folderName)) {}

bool WindowSet::Open() {
  if (!Create(nullptr, L"设置", kWindowSetStyle, 0)) return false;
  CenterWindow();
  BringWindowToFront(m_hWnd, false);
  return true;
}

std::wstring WindowSet::GetGameInstallPath() const { return GAMELAUNCHER::GetGameInstallPath(*gameConfig_, workDir_); }

void WindowSet::SaveInstallPath(const std::wstring& path) {
  // When the automatic install path is off, installPath_ stays empty unless a move sets it, so
  // Apply then saves nothing.
  if (path.empty()) return;
  GAMELAUNCHER::SaveInstallPath(*gameConfig_, workDir_, path);
  // A move's end report may come after the window has gone.
  if (pathEdit_ && m_hWnd) pathEdit_->SetText(path.c_str());
}

void WindowSet::InitWindow() {
  WndBase::InitWindow();
  // The folder can be seen and edited only with the automatic install path on; otherwise its row
  // is hidden.
  if (gameConfig_->openAutoInstallPath == "1") {
    installPath_ = GetGameInstallPath();
    pathEdit_ = m_pm.FindControl(L"path_edit");
    if (pathEdit_) pathEdit_->SetText(installPath_.c_str());
  } else if (DuiLib::CControlUI* folderRow = m_pm.FindControl(L"path_verlayout")) {
    folderRow->SetVisible(false);
  }
  bootCheck_ = dynamic_cast<DuiLib::CCheckBoxUI*>(m_pm.FindControl(L"btn_boot"));
  exitCheck_ = dynamic_cast<DuiLib::CCheckBoxUI*>(m_pm.FindControl(L"btn_game_exit"));
  // A state that differs from the skin's is reported as a change, so the handlers write it back:
  // the Run value then names the executable that runs now.
  if (bootCheck_) bootCheck_->SetCheck(IsAutoStartEnabled(gameConfig_->sguid));
  if (exitCheck_) exitCheck_->SetCheck(IsRestartLoginEnabled(hardConfig_));
}

LRESULT WindowSet::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // Swallowing double clicks on the caption stops them from maximizing or restoring the dialog.
  if (uMsg == WM_NCLBUTTONDBLCLK) {
    bHandled = TRUE;
    return 0;
  }
  return WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT WindowSet::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  WndBase::OnClose(uMsg, wParam, lParam, bHandled);
  closed_ = true;
  return 0;
}

void WindowSet::OnChangeFolder(DuiLib::TNotifyUI& /*msg*/) {
  // The last move, cancelled or not, has its say before the next one starts from installPath_.
  migration_.Finish();
  // The browse starts from the current folder, and an empty result leaves everything as it was.
  const std::wstring chosen = ChooseGameFolder(m_hWnd, installPath_);
  if (chosen.empty()) return;
  // installPath_ and the saved path change only when ChangeGameFolder calls back with a target.
  ChangeGameFolder(m_hWnd, installPath_, chosen, MigrationFolderName(folderName_, gameConfig_->sguid), migration_,
                   [this](const std::wstring& target) {
                     installPath_ = target;
                     SaveInstallPath(target);
                   });
}

void WindowSet::OnApply(DuiLib::TNotifyUI& /*msg*/) {
  // WM_CLOSE is posted rather than sent, so the window closes only after this click has been fully
  // handled.
  SaveInstallPath(installPath_);
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void WindowSet::OnCancel(DuiLib::TNotifyUI& /*msg*/) { PostMessageW(m_hWnd, WM_CLOSE, 0, 0); }

void WindowSet::OnBootChanged(DuiLib::TNotifyUI& /*msg*/) {
  // On a select-change notice GetCheck already returns the new state.
  if (bootCheck_) SetAutoStart(gameConfig_->sguid, bootCheck_->GetCheck());
}

void WindowSet::OnGameExitChanged(DuiLib::TNotifyUI& /*msg*/) {
  if (exitCheck_) SetRestartLogin(hardConfig_, exitCheck_->GetCheck());
}

}  // namespace GAMELAUNCHER
