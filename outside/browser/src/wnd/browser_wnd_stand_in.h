// The window stand-in's object: records every call and, inside a login window or page call, runs
// the scripted login results and closes on the calling thread before it returns. It draws
// nothing.
#pragma once

#include <string>
#include <vector>

#include "common/record.h"
#include "core/app/browser/browser_wnd_interface.h"
#include "wnd/wnd_script.h"

namespace browser_stand_in {

class BrowserWndStandIn final : public GAMELAUNCHER::IBrowserWnd {
 public:
  BrowserWndStandIn(WndScript script, Record record);
  virtual ~BrowserWndStandIn() = default;

  void Init(HINSTANCE instance) override;
  void OpenLoginWnd(const char* url, const char* title) override;
  void OpenWebWnd(const wchar_t* url, int width, int height, int flags) override;
  void OpenWebWndEx(const char* text, const wchar_t* url) override;
  void SetCookie(const char* cookie) override;
  void OpenLoginPage(const char* url) override;
  void ExecCommand(const wchar_t* text) override;
  void Unused() override;
  void SetLoginCallback(GAMELAUNCHER::WebLoginCallback callback) override;
  void SetCloseCallback(GAMELAUNCHER::WebCloseCallback callback) override;

 private:
  void RunSteps(const std::vector<LoginStep>& steps);

  const WndScript script_;
  const Record record_;
  GAMELAUNCHER::WebLoginCallback login_;
  GAMELAUNCHER::WebCloseCallback close_;
};

}  // namespace browser_stand_in
