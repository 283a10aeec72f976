// A click on "change folder" once the player has chosen a folder: the notices, the question, the
// copy behind the progress dialog, and the new folder handed to save on the UI thread.
//
// Threads: UI thread; it waits in the dialogs' modal loops while the migration's worker copies,
// but never for the copy itself: closing the progress dialog cancels the copy and returns at once.
#pragma once

#include <functional>
#include <string>

#include "core/app/migration/folder_migration.h"
#include "core/app/migration/migration_plan.h"
#include "windows.h"

namespace GAMELAUNCHER {

// What the notices, the question and the progress dialog say.
struct MigrationTexts {
  std::wstring unsuitableDrive = L"该磁盘目录不符合要求，请检查!";
  std::wstring overlapping = L"该磁盘目录不符合要求，请检查!";
  std::wstring notEnoughSpace = L"当前盘符所剩空间不足!";
  std::wstring ask = L"是否需要迁移游戏目录?";
  std::wstring migrating = L"迁徙中...";
  std::wstring confirm = L"确认";
};

struct GameFolderChange {
  MigrationStep step = MigrationStep::kUnsuitableDrive;
  std::wstring target;
};

// installPath is the current game folder, chosen the player's folder (ending with a separator),
// name the folder name (MigrationFolderName). save is called on this thread with the target when
// it becomes the game's folder: at once when there is nothing to copy, else from the migration's
// end report after a move, which may come after this call has returned. migration runs the copy
// and outlives this call.
GameFolderChange ChangeGameFolder(HWND owner, const std::wstring& installPath, const std::wstring& chosen,
                                  const std::wstring& name, FolderMigration& migration,
                                  const std::function<void(const std::wstring& target)>& save,
                                  const MigrationTexts& texts = {});

}  // namespace GAMELAUNCHER
