/*
 * A skinned dialog used both for questions with buttons and for copy progress. The message map
 * routes the apply, cancel and close buttons to Answer, which records "ok", "cancle" or "close" as
 * the result, calls the callback with the user value, and closes the window by a posted WM_CLOSE.
 * The progress form has no button texts or callback; instead it takes MigrationProgressMessage
 * with copied and total counts and shows the content followed by a percentage. InitWindow fills
 * only the texts that were given, so the skin's defaults stay for the rest.
 */
#include "core/app/migration/migration_tips.h"

#include <utility>

#include "core/app/migration/folder_migration.h"

namespace GAMELAUNCHER {

DUI_BEGIN_MESSAGE_MAP(MigrationTips, WndBase)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"btn_cancle", OnCancel)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseButton)
DUI_END_MESSAGE_MAP()

MigrationTips::MigrationTips(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                             std::wstring skin, HWND owner, MigrationTipsCallback callback, int userValue)
    : content_(std::move(content)),
      title_(std::move(title)),
      skin_(std::move(skin)),
      applyText_(std::move(applyText)),
      cancelText_(std::move(cancelText)),
      owner_(owner),
      userValue_(userValue),
      callback_(std::move(callback)) {}

// The progress form: with empty button texts, InitWindow leaves both buttons as the skin has them.
MigrationTips::MigrationTips(std::wstring title, std::wstring content, HWND owner, std::wstring skin)
    : MigrationTips(std::move(title), std::move(content), L"", L"", std::move(skin), owner, nullptr, 0) {}

void MigrationTips::InitWindow() {
  WndBase::InitWindow();
  if (!title_.empty()) SetControlText(L"wnd_title", title_, false);
  if (!applyText_.empty()) SetControlText(L"btn_apply", applyText_, true);
  if (!cancelText_.empty()) SetControlText(L"btn_cancle", cancelText_, true);
  if (!content_.empty()) {
    // The label is kept only when there is content, so with no content ShowProgress draws nothing.
    contentLabel_ = m_pm.FindControl(L"content");
    SetControlText(L"content", content_, true);
  }
}

LRESULT MigrationTips::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_CLOSE) {
    bHandled = TRUE;
    // Destroys the window directly, which ends ShowModal; the object itself is freed by the dialog
    // slots.
    DestroyWindow(m_hWnd);
    return 0;
  }
  if (uMsg == MigrationProgressMessage) {
    bHandled = TRUE;
    ShowProgress(wParam, lParam);
    return 0;
  }
  return WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void MigrationTips::ShowProgress(WPARAM copied, LPARAM total) {
  const auto copiedCount = static_cast<int32_t>(copied);
  const auto totalCount = static_cast<int32_t>(total);
  // Counts are read as 32-bit signed numbers; a zero or negative count leaves the text unchanged.
  if (contentLabel_ == nullptr || copiedCount <= 0 || totalCount <= 0) return;
  // Example: 3 of 8 copied gives 37, truncated toward zero; the label reads content followed by
  // "37%".
  const auto percent = static_cast<int>(static_cast<float>(copiedCount) / static_cast<float>(totalCount) * 100.0f);
  contentLabel_->SetText((content_ + std::to_wstring(percent) + L"%").c_str());
}

void MigrationTips::OnApply(DuiLib::TNotifyUI& /*msg*/) { Answer(L"ok"); }

void MigrationTips::OnCancel(DuiLib::TNotifyUI& /*msg*/) { Answer(L"cancle"); }

void MigrationTips::OnCloseButton(DuiLib::TNotifyUI& /*msg*/) { Answer(L"close"); }

void MigrationTips::Answer(const wchar_t* button) {
  // Stored before the callback runs, so ShowMigrationTips can return it once the modal loop ends.
  result_ = button;
  if (callback_) callback_(result_, L"", userValue_);
  // Checked after the callback, because the callback may have destroyed this window.
  if (m_hWnd) {
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  } else {
    // A callback that showed the next dialog destroyed this one while inside a click that may
    // have been sent: wake this thread's modal loop, which waits for a posted message.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  }
}

void MigrationTips::SetControlText(const wchar_t* name, const std::wstring& text, bool show) {
  DuiLib::CControlUI* control = m_pm.FindControl(name);
  // A name the skin lacks is skipped; show makes the control visible in case the skin hides it.
  if (control == nullptr) return;
  control->SetText(text.c_str());
  if (show) control->SetVisible(true);
}

}  // namespace GAMELAUNCHER
