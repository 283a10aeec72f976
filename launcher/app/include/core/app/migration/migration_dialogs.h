// Showing the migration's dialog modally. One dialog is current at a time: showing the next one
// destroys the current one's window; its object is kept until the show after that, so a
// callback of a dialog may show the next one.
//
// Threads: UI thread.
#pragma once

#include <functional>
#include <string>

#include "core/app/migration/migration_tips.h"
#include "windows.h"

namespace GAMELAUNCHER {

// The question or notice form; returns when the dialog is destroyed, with the pressed button
// ("" when closed otherwise).
std::wstring ShowMigrationTips(const std::wstring& title, const std::wstring& content, const std::wstring& applyText,
                               const std::wstring& cancelText, HWND owner, const std::wstring& skin,
                               MigrationTipsCallback callback, int userValue);
// The progress form; onCreated gets the dialog's window before its modal loop starts, and the
// call returns when the dialog is destroyed.
void ShowMigrationProgress(const std::wstring& title, const std::wstring& content, HWND owner, const std::wstring& skin,
                           const std::function<void(HWND dialog)>& onCreated);
// Destroys and frees the dialogs kept: the application's end, once no dialog's loop runs.
void CloseMigrationDialogs();

}  // namespace GAMELAUNCHER
