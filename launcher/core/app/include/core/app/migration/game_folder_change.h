// A click on "change folder" once the player has chosen a folder: the notices, the question, the
// copy behind the progress dialog, and the new folder handed to save on the UI thread.
//
// Threads: UI thread; it waits in the dialogs' modal loops while the migration's worker copies.
#pragma once

#include <functional>
#include <string>

#include "core/app/migration/folder_migration.h"
#include "core/app/migration/migration_plan.h"
#include "windows.h"

namespace GAMELAUNCHER {

struct GameFolderChange {
  MigrationStep step = MigrationStep::kUnsuitableDrive;
  FolderMigration::Outcome outcome = FolderMigration::Outcome::kNone;  // after a copy
  std::wstring target;
};

// installPath is the current game folder, chosen the player's folder (ending with a separator),
// name the folder name (MigrationFolderName). save is called with the target when it becomes the
// game's folder: at once when there is nothing to copy, else after a move. migration runs the
// copy and outlives this call (its clean-up may go on afterwards).
GameFolderChange ChangeGameFolder(HWND owner, const std::wstring& installPath, const std::wstring& chosen,
                                  const std::wstring& name, FolderMigration& migration,
                                  const std::function<void(const std::wstring& target)>& save);

}  // namespace GAMELAUNCHER
