// What a click on "change folder" leads to once the player has chosen a folder, decided before
// any dialog: a notice, only storing the new path, a refusal, or the question that starts a copy.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

enum class MigrationStep {
  kUnsuitableDrive,  // not a fixed local drive, or no free space readable
  kSaveOnly,         // nothing to copy: the target only becomes the stored path
  kOverlapping,      // source and target are one folder or nested: copying would destroy the game
  kNotEnoughSpace,
  kAsk,  // ask, then copy files into target
};

struct MigrationPlan {
  MigrationStep step = MigrationStep::kUnsuitableDrive;
  std::wstring target;
  uint64_t bytes = 0;
  int32_t files = 0;
};

// installPath is the current game folder, chosen the folder the player picked (ending with a
// separator), name the folder name of MigrationFolderName.
MigrationPlan PlanMigration(const std::wstring& installPath, const std::wstring& chosen, const std::wstring& name);

}  // namespace GAMELAUNCHER
