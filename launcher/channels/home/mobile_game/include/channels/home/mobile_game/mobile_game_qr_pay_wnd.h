// The QR payment window over the game's window (skin XML_DRAVON_MOBILE_QRPAYWND): product, price
// and the QR code to scan with the platform's app. Its tab pages: 0 the code, 1 loading, 2 paid,
// 3 failed. The outcome goes to the game as the pay event: 0 paid, 100 closed while the code
// showed, 101 failed, 102 closed before the code showed.
//
// Threads: UI thread. The QR image is fetched on the window's owned worker into a file only this
// user may read, shown from the UI thread and removed with the window. Other threads reach the
// window through its UI task owner; what reaches it once its window has closed is dropped.
#pragma once

#include <functional>
#include <string>

#include "core/app/windows/wnd_base.h"
#include "core/base/tasks/ui_tasks.h"
#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

class MobileGameQrPayWnd : public WndBase {
 public:
  enum PayState { kNothingYet = 0, kLoading = 1, kCodeShown = 2, kPaid = 3, kFailed = 4 };

  // stopPolls: asked when the window closes; postGameEvent: the pay event's text to the game.
  // imageFileStem: the start of the QR image's file name (op id and game id).
  MobileGameQrPayWnd(std::function<void()> stopPolls, std::function<void(const std::string&)> postGameEvent,
                     std::string imageFileStem);
  ~MobileGameQrPayWnd() override;

  // Creates the window hidden over parent.
  void Open(HWND parent, const std::wstring& gameName);
  void SetProductInfo(const std::wstring& productName, const std::wstring& price);
  // The loading page, the window centred and shown, and the image's fetch.
  void SetQrImage(const std::string& pngUrl);
  // From Open to the window's last message.
  bool opened() const { return opened_; }
  int payState() const { return payState_; }
  // Hands a new pay state (kLoading, kPaid, kFailed) to the window on the UI thread. The function
  // may be called on any thread, also once the window has gone: then it does nothing.
  std::function<void(int state)> PayStateSink();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"QRPayInfoWndClass"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  std::wstring GetSkinFile() override { return L"XML_DRAVON_MOBILE_QRPAYWND"; }
  void InitWindow() override;
  void OnFinalMessage(HWND hWnd) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void OnPayState(int state);
  void OnImageFetched(bool fetched);
  void ReportPayState(int code, const std::string& msg);
  void SelectPage(int page);
  void SetText(const wchar_t* control, const std::wstring& text);

  const std::function<void()> stopPolls_;
  const std::function<void(const std::string&)> postGameEvent_;
  const std::string imageFileStem_;
  std::wstring gameName_;
  std::wstring imagePath_;
  int payState_ = kNothingYet;
  bool opened_ = false;
  UiTaskOwner uiTasks_;
  OwnedWorker imageFetch_;  // last: joined before the rest goes
};

}  // namespace GAMELAUNCHER
