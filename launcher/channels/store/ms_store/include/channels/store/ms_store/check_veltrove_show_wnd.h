// The window that points the player to the platform's desktop client (skin
// XML_MICROSOFTSTORE_CHECKVELTROVE). At start-up it offers, modally, to go on in the installed
// client; during the game it says that the payment cannot be completed here and offers to start
// the client, or to download it when it is missing or does not start. The launcher's broadcast
// messages (language, show and hide) leave it alone. The window deletes itself.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

class CheckVeltroveShowWnd : public WndBase {
 public:
  // Without an installed client -1 and no window; else the client's path in outPath and the
  // player's answer: 1 go on in the client ("btn_apply", "closebtn"), 0 not ("btn_cancle").
  static int ShowIfClientInstalled(std::wstring& outPath);
  // Shows the payment notice topmost without waiting; "btn_apply" starts the client with the
  // arguments or opens its download page. Each call opens a window of its own.
  static void ShowPayBlocked(const std::wstring& launchArgs);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"CheckVeltroveShowClass"; }
  std::wstring GetSkinFile() override { return L"XML_MICROSOFTSTORE_CHECKVELTROVE"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  enum class Mode { ClientOffer, PayBlocked };
  CheckVeltroveShowWnd(Mode mode, std::wstring launchArgs);
  // The window made and centred; false when it could not be.
  bool Make(DWORD exStyle);

  void OnApply(DuiLib::TNotifyUI& msg);
  void OnCancel(DuiLib::TNotifyUI& msg);

  const Mode mode_;
  const std::wstring launchArgs_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
