// The host stand-in's object: records every call, answers Init as scripted, and runs the scripted
// page commands and login-window steps on the thread that runs RunLoop. It draws nothing.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "common/record.h"
#include "core/app/browser/browser_host_interface.h"
#include "host/host_script.h"
#include "host/task_loop.h"

namespace browser_stand_in {

class BrowserHostStandIn final : public GAMELAUNCHER::IBrowserHost {
 public:
  BrowserHostStandIn(HostScript script, Record record);
  virtual ~BrowserHostStandIn() = default;

  void Unused() override;
  int Init(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language, bool webMenu) override;
  void RunLoop() override;
  void Shutdown() override;
  void OpenWebWnd(const std::wstring& url, int width, int height) override;
  void OpenPayWnd(const std::wstring& url, int width, int height) override;
  HWND GetWnd() override;
  void OpenLoginWnd(const std::wstring& url, GAMELAUNCHER::HostLoginCallback login,
                    GAMELAUNCHER::HostCookieCallback cookie) override;
  HWND OpenLoginPage(const std::wstring& url, GAMELAUNCHER::PageCommandHandler handler) override;
  void Navigate(int target, const std::wstring& url) override;

 private:
  // Sends the login page's commands from index on, up to one that waits for answers.
  void SendPageCommands(const std::shared_ptr<GAMELAUNCHER::PageCommandHandler>& handler, size_t from);

  const HostScript script_;
  const Record record_;
  bool engineRuns_ = false;  // Init succeeded in the engine's main process
  TaskLoop loop_;
  std::deque<std::wstring> pages_;  // a page's handle is the address of its URL here
};

}  // namespace browser_stand_in
