// The payment window of the Dravon PC hall: a waiting page, then the QR code the hall sent for the
// game's payment. The window shows the image file it is given and removes that file when it
// closes. It deletes itself after its last message, telling its owner first.
//
// Threads: UI thread.
#pragma once

#include <functional>
#include <string>

#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

class DravonPcQrPayWnd : public WndBase {
 public:
  explicit DravonPcQrPayWnd(std::function<void(DravonPcQrPayWnd*)> onGone) : onGone_(std::move(onGone)) {}

  // Creates the window owned by owner on its waiting page, centred and shown; false when no
  // window could be made (the object is then the caller's to delete).
  bool Open(HWND owner);
  // Shows the image and takes the file: it goes when the window closes, or now when the window
  // already has one or is not open.
  void ShowImage(const std::string& path);
  void CloseWindow();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"DravonPCQRPayInfoWndClass"; }
  std::wstring GetSkinFolder() override { return L""; }
  std::wstring GetSkinFile() override { return L"XML_DRAVONPC_QRPAYWND"; }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void SelectPage(int page);
  void RemoveImage();

  std::function<void(DravonPcQrPayWnd*)> onGone_;
  std::string imagePath_;
};

}  // namespace GAMELAUNCHER
