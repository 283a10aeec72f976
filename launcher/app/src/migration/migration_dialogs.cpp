/*
 * Keeps at most one live migration dialog, in a function-static slot, and holds the one before it
 * in a second slot. A dialog shown from inside another's callback destroys the older window but
 * keeps its object alive while its handlers unwind. Both Show functions create, center and run the
 * dialog modally. CloseMigrationDialogs destroys the current window and frees both objects.
 */
#include "core/app/migration/migration_dialogs.h"

#include <memory>
#include <utility>

namespace GAMELAUNCHER {

namespace {

constexpr DWORD kTipsStyle = 0x96C80000;  // popup, visible, clipping, border, dialog frame, system menu

std::unique_ptr<MigrationTips>& CurrentTips() {
  static std::unique_ptr<MigrationTips> current;
  return current;
}

// The one before the current one: its handlers may still be on the stack.
std::unique_ptr<MigrationTips>& PreviousTips() {
  static std::unique_ptr<MigrationTips> previous;
  return previous;
}

MigrationTips* MakeCurrent(std::unique_ptr<MigrationTips> tips) {
  std::unique_ptr<MigrationTips>& current = CurrentTips();
  // Only the window is destroyed here; the object moves to the previous slot because its click
  // handler may still be running.
  if (current && IsWindow(current->GetHWND())) DestroyWindow(current->GetHWND());
  // This assignment frees the dialog two steps back, whose handlers have returned by now.
  PreviousTips() = std::move(current);
  current = std::move(tips);
  return current.get();
}

}  // namespace

std::wstring ShowMigrationTips(const std::wstring& title, const std::wstring& content, const std::wstring& applyText,
                               const std::wstring& cancelText, HWND owner, const std::wstring& skin,
                               MigrationTipsCallback callback, int userValue) {
  MigrationTips* tips = MakeCurrent(std::make_unique<MigrationTips>(title, content, applyText, cancelText, skin, owner,
                                                                    std::move(callback), userValue));
  // On failure the object stays current until the next dialog or CloseMigrationDialogs replaces
  // it.
  if (tips->Create(owner, title.c_str(), kTipsStyle, 0, 0, 0, 0, 0) == nullptr) return L"";
  tips->CenterWindow();
  tips->ShowModal();
  // A callback may have shown the next dialog, which replaced this one as the current.
  return CurrentTips().get() == tips ? tips->result() : L"";
}

void ShowMigrationProgress(const std::wstring& title, const std::wstring& content, HWND owner, const std::wstring& skin,
                           const std::function<void(HWND dialog)>& onCreated) {
  MigrationTips* tips = MakeCurrent(std::make_unique<MigrationTips>(title, content, owner, skin));
  const HWND dialog = tips->Create(owner, title.c_str(), kTipsStyle, 0, 0, 0, 0, 0);
  if (dialog == nullptr) return;
  // Runs before ShowModal, so work started here can already post progress or WM_CLOSE to the
  // window that the loop will handle.
  if (onCreated) onCreated(dialog);
  tips->CenterWindow();
  tips->ShowModal();
}

void CloseMigrationDialogs() {
  // Passing null destroys the current window and moves its object to the previous slot, which the
  // next line then frees.
  MakeCurrent(nullptr);
  PreviousTips().reset();
}

}  // namespace GAMELAUNCHER
