/*
 * Carries out the player's choice of a new game folder: PlanMigration decides the step, and each
 * refusal ends with a one-button notice. A plan with nothing to copy only saves the path.
 * Otherwise the player is asked, and on "ok" a progress dialog is created whose creation callback
 * starts the copy. The new path is saved only when the copy later reports its files moved. The
 * returned change always carries the plan's step and target, whatever the player answered.
 */
#include "core/app/migration/game_folder_change.h"

#include "core/app/migration/migration_dialogs.h"

namespace GAMELAUNCHER {

namespace {

constexpr const wchar_t* kTipsSkin = L"XML_MIGRATION_TIPS";
constexpr const wchar_t* kProgressSkin = L"XML_MIGRATION_COPY_LOADING";

// Notices have no title or cancel button and no callback, so their answer is ignored.
void ShowNotice(HWND owner, const std::wstring& text, const std::wstring& confirm) {
  ShowMigrationTips(L"", text, confirm, L"", owner, kTipsSkin, nullptr, 0);
}

}  // namespace

GameFolderChange ChangeGameFolder(HWND owner, const std::wstring& installPath, const std::wstring& chosen,
                                  const std::wstring& name, FolderMigration& migration,
                                  const std::function<void(const std::wstring& target)>& save,
                                  const MigrationTexts& texts) {
  const MigrationPlan plan = PlanMigration(installPath, chosen, name);
  // Built before the switch, so every return path gives the caller the planned step and target,
  // even when nothing was moved.
  GameFolderChange change{plan.step, plan.target};
  switch (plan.step) {
    case MigrationStep::kUnsuitableDrive:
      ShowNotice(owner, texts.unsuitableDrive, texts.confirm);
      return change;
    case MigrationStep::kOverlapping:
      ShowNotice(owner, texts.overlapping, texts.confirm);
      return change;
    case MigrationStep::kNotEnoughSpace:
      ShowNotice(owner, texts.notEnoughSpace, texts.confirm);
      return change;
    case MigrationStep::kSaveOnly:
      save(plan.target);
      return change;
    case MigrationStep::kAsk:
      break;
  }
  bool yes = false;
  ShowMigrationTips(
      L"", texts.ask, texts.confirm, L"", owner, kTipsSkin,
      [&yes](const std::wstring& result, const std::wstring&, int) { yes = result == L"ok"; }, 0);
  if (!yes) return change;
  ShowMigrationProgress(L"", texts.migrating, owner, kProgressSkin, [&](HWND dialog) {
    // Captured by value because the copy's end can be reported after this function and its locals
    // are gone; a stopped or failed copy saves nothing.
    auto onEnd = [save, target = plan.target](FolderMigration::Outcome outcome) {
      if (outcome == FolderMigration::Outcome::kMoved) save(target);
    };
    // When the copy cannot start, the dialog is closed at once so its modal loop returns instead
    // of waiting for progress that never comes.
    if (!migration.Start(installPath, plan.target, plan.files, dialog, onEnd)) PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  // A dialog the player closed stops the copy at its next entry or chunk; its end is reported later.
  migration.Cancel();
  return change;
}

}  // namespace GAMELAUNCHER
