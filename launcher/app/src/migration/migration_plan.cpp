/*
 * Chooses what a folder change needs: no usable drive, a path save only, a refusal because the
 * folders overlap, not enough space, or a question to the player before copying. The total bytes
 * and the file count of the install folder travel in the plan to the copy.
 */
#include "core/app/migration/migration_plan.h"

#include "core/app/migration/folder_copy.h"
#include "core/app/migration/folder_relation.h"
#include "core/app/migration/migration_target.h"

namespace GAMELAUNCHER {

MigrationPlan PlanMigration(const std::wstring& installPath, const std::wstring& chosen, const std::wstring& name) {
  MigrationPlan plan;
  const uint64_t freeBytes = GetFixedDriveFreeBytes(chosen);
  // A drive that is not fixed, is remote-backed or reports no free space ends here, before any
  // target is set.
  if (freeBytes == 0) return plan;
  plan.target = MigrationTarget(chosen, name);
  const bool counted = CountFiles(installPath, plan.bytes, plan.files);
  // Nothing to copy, an uncountable folder or an unchanged target only needs the new path saved.
  if (!counted || plan.bytes == 0 || plan.files == 0 || installPath == plan.target) {
    plan.step = MigrationStep::kSaveOnly;
    return plan;
  }
  if (RelateFolders(installPath, plan.target) != FolderRelation::kSeparate) {
    plan.step = MigrationStep::kOverlapping;
    return plan;
  }
  // Example: 10 GB of files with 8 GB free gives kNotEnoughSpace; with 12 GB free the player is
  // asked.
  plan.step = freeBytes < plan.bytes ? MigrationStep::kNotEnoughSpace : MigrationStep::kAsk;
  return plan;
}

}  // namespace GAMELAUNCHER
