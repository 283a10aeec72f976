// The settings window (skin XML_WINDOW_SET): the game's folder, start with the system and the
// "restart_login" switch. Modeless; the channel that opened it keeps the object and deletes it
// once it finds it closed. The check boxes write their setting as soon as they change; apply stores
// the folder shown and closes, cancel only closes.
//
// Threads: UI thread.
#pragma once

#include <memory>
#include <string>

#include "core/app/migration/folder_migration.h"
#include "core/app/windows/wnd_base.h"
#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

class WindowSet : public WndBase {
 public:
  // workDir: the launcher's work folder (ends with a separator), where hardConfig.ini lies.
  // folderName, when not empty, replaces "dvgame_" + the instance id as the name of a moved
  // game's folder.
  WindowSet(std::shared_ptr<GameConfig> gameConfig, std::wstring folderName, const std::wstring& workDir);

  // Creates the window without owner, centres it and brings it to the front; false when no
  // window was made.
  bool Open();
  // The window has handled WM_CLOSE: the owner may delete the object.
  bool closed() const { return closed_; }
  const std::wstring& folderName() const { return folderName_; }

  // The folder the window shows: see GetGameInstallPath.
  std::wstring GetGameInstallPath() const;
  // Stores the folder (configuration, and hardConfig.ini when it exists) and shows it.
  void SaveInstallPath(const std::wstring& path);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"WindowSet"; }
  std::wstring GetSkinFile() override { return L"XML_WINDOW_SET"; }
  void InitWindow() override;
  // A double click on the caption neither maximises nor restores.
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  // Moves the game to a folder the player picks; the folder becomes the one shown once the game
  // is there.
  void OnChangeFolder(DuiLib::TNotifyUI& msg);
  void OnApply(DuiLib::TNotifyUI& msg);
  void OnCancel(DuiLib::TNotifyUI& msg);
  void OnBootChanged(DuiLib::TNotifyUI& msg);
  void OnGameExitChanged(DuiLib::TNotifyUI& msg);

  const std::shared_ptr<GameConfig> gameConfig_;
  const std::wstring workDir_;
  const std::wstring hardConfig_;
  const std::wstring folderName_;
  DuiLib::CControlUI* pathEdit_ = nullptr;
  DuiLib::CCheckBoxUI* bootCheck_ = nullptr;
  DuiLib::CCheckBoxUI* exitCheck_ = nullptr;
  std::wstring installPath_;
  bool closed_ = false;
  // The last move: it reports its end to this thread, where a move stores the new folder.
  FolderMigration migration_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
