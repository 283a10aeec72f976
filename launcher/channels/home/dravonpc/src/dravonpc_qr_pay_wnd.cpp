/*
 * Runs the payment popup. Open creates the window and shows its waiting page, and ShowImage sets
 * the downloaded QR image and switches to the image page. The window owns that image file and
 * deletes it when a close starts or when it is destroyed. On its final message it reports itself
 * through onGone_ and deletes itself, so no one may use it after that callback.
 */
#include "channels/home/dravonpc/dravonpc_qr_pay_wnd.h"

#include <unistd.h>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kQrPayStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;
constexpr int kWaitingPage = 0;
constexpr int kImagePage = 1;

}  // namespace

bool DravonPcQrPayWnd::Open(HWND owner) {
  Create(owner, L"\u652F\u4ED8\u4E2D\u5FC3", kQrPayStyle, WS_EX_LEFT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT);
  if (IsWindow(m_hWnd) == FALSE) return false;
  SelectPage(kWaitingPage);
  CenterWindow();
  ShowWindow(true, true);
  return true;
}

void DravonPcQrPayWnd::ShowImage(const std::string& path) {
  // Only the first image is taken. A later one, or one that arrives after the window is gone, is
  // deleted at once so no file is left behind.
  if (!imagePath_.empty() || IsWindow(m_hWnd) == FALSE) {
    unlink(path.c_str());
    return;
  }
  imagePath_ = path;
  if (DuiLib::CControlUI* image = m_pm.FindControl(L"qrshow_ctrl")) image->SetBkImage(Utf8ToWide(path).c_str());
  SelectPage(kImagePage);
}

void DravonPcQrPayWnd::CloseWindow() {
  if (IsWindow(m_hWnd)) Close();
}

void DravonPcQrPayWnd::InitWindow() { WndBase::InitWindow(); }

void DravonPcQrPayWnd::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") {
    CloseWindow();
    return;
  }
  WndBase::Notify(msg);
}

LRESULT DravonPcQrPayWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The image file goes as soon as a close starts, before the base handles WM_CLOSE.
  if (uMsg == WM_CLOSE) RemoveImage();
  WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  return 0;
}

void DravonPcQrPayWnd::OnFinalMessage(HWND hWnd) {
  RemoveImage();
  WndBase::OnFinalMessage(hWnd);
  if (onGone_) onGone_(this);
  // The window frees itself here; nothing may touch this object afterwards.
  delete this;
}

void DravonPcQrPayWnd::SelectPage(int page) {
  if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(m_pm.FindControl(L"qrpay_tablayout"))) tabs->SelectItem(page);
}

void DravonPcQrPayWnd::RemoveImage() {
  if (imagePath_.empty()) return;
  unlink(imagePath_.c_str());
  imagePath_.clear();
}

}  // namespace GAMELAUNCHER
