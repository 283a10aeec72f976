#include "core/app/app/msg_box_wnd.h"

#include <utility>

namespace GAMELAUNCHER {

// Counts one frame that uses the box for as long as it stands.
class MsgBoxWnd::Use {
 public:
  explicit Use(MsgBoxWnd& box) : box_(box) { ++box_.uses_; }
  ~Use() { --box_.uses_; }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  MsgBoxWnd& box_;
};

DUI_BEGIN_MESSAGE_MAP(MsgBoxWnd, WndBase)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"btn_cancle", OnCancel)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCancel)
DUI_END_MESSAGE_MAP()

MsgBoxWnd::MsgBoxWnd(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                     std::wstring skin, MsgBoxCallback callback, int userValue)
    : title_(std::move(title)),
      content_(std::move(content)),
      applyText_(std::move(applyText)),
      cancelText_(std::move(cancelText)),
      skin_(std::move(skin)),
      callback_(std::move(callback)),
      userValue_(userValue) {}

void MsgBoxWnd::HideCancelButton() {
  if (DuiLib::CControlUI* cancel = m_pm.FindControl(L"btn_cancle")) {
    cancel->SetText(cancelText_.c_str());
    cancel->SetVisible(false);
  }
}

UINT MsgBoxWnd::RunModal() {
  Use use(*this);
  return ShowModal();
}

void MsgBoxWnd::AnswerUnmade() {
  Use use(*this);
  Report(L"cancle");
}

void MsgBoxWnd::InitWindow() {
  WndBase::InitWindow();
  if (!title_.empty()) SetControlText(L"wnd_title", title_);
  if (!applyText_.empty()) SetControlText(L"btn_apply", applyText_);
  if (!cancelText_.empty()) {
    SetControlText(L"btn_cancle", cancelText_);
    if (DuiLib::CControlUI* cancel = m_pm.FindControl(L"btn_cancle")) cancel->SetVisible(true);
  }
  if (!content_.empty()) SetControlText(L"content", content_);
  CenterWindow();
}

LRESULT MsgBoxWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Use use(*this);
  return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT MsgBoxWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_CLOSE) {
    bHandled = TRUE;
    // Closed without a button: the defined answer is "no".
    Report(L"cancle");
    // A callback that replaced this box has destroyed its window already.
    if (m_hWnd) DestroyWindow(m_hWnd);
    return 0;
  }
  return WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void MsgBoxWnd::OnApply(DuiLib::TNotifyUI& /*msg*/) { Answer(L""); }

void MsgBoxWnd::OnCancel(DuiLib::TNotifyUI& /*msg*/) { Answer(L"cancle"); }

void MsgBoxWnd::Answer(const std::wstring& button) {
  // Hidden first, so that a slow callback does not leave the box on screen.
  ::ShowWindow(m_hWnd, SW_HIDE);
  Report(button);
  // A callback that replaced this box has destroyed its window already.
  if (m_hWnd) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void MsgBoxWnd::Report(const std::wstring& button) {
  if (answered_) return;
  answered_ = true;
  if (callback_) {
    std::wstring ignored;
    callback_(button, L"", ignored, userValue_);
  }
}

void MsgBoxWnd::SetControlText(const wchar_t* name, const std::wstring& text) {
  if (DuiLib::CControlUI* control = m_pm.FindControl(name)) control->SetText(text.c_str());
}

}  // namespace GAMELAUNCHER
