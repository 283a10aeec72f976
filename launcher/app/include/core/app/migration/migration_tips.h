// The migration's small dialog: a question or notice with one or two buttons (skin
// XML_MIGRATION_TIPS), or the copy progress (skin XML_MIGRATION_COPY_LOADING), whose "content"
// label follows MigrationProgressMessage as content + percent + "%".
//
// Threads: UI thread; the copy worker only posts to it.
#pragma once

#include <functional>
#include <string>

#include "UIlib.h"
#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

// Called with the pressed button ("ok", "cancle" or "close"), an empty text and the user value.
using MigrationTipsCallback = std::function<void(const std::wstring& result, const std::wstring& empty, int userValue)>;

class MigrationTips : public WndBase {
 public:
  // The question form.
  MigrationTips(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                std::wstring skin, HWND owner, MigrationTipsCallback callback, int userValue);
  // The progress form.
  MigrationTips(std::wstring title, std::wstring content, HWND owner, std::wstring skin);

  // The pressed button; empty while none was pressed (also after a close by the window itself).
  const std::wstring& result() const { return result_; }

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"MigrationTips"; }
  std::wstring GetSkinFile() override { return skin_; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // The object is released by the next show function.
  void OnFinalMessage(HWND) override {}

 private:
  void OnApply(DuiLib::TNotifyUI& msg);
  void OnCancel(DuiLib::TNotifyUI& msg);
  void OnCloseButton(DuiLib::TNotifyUI& msg);
  void Answer(const wchar_t* button);
  void ShowProgress(WPARAM copied, LPARAM total);
  void SetControlText(const wchar_t* name, const std::wstring& text, bool show);

  const std::wstring content_;
  const std::wstring title_;
  const std::wstring skin_;
  const std::wstring applyText_;
  const std::wstring cancelText_;
  std::wstring result_;
  DuiLib::CControlUI* contentLabel_ = nullptr;
  const HWND owner_;
  const int userValue_;
  const MigrationTipsCallback callback_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
