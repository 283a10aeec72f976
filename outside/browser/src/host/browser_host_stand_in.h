// The host stand-in's object: records every call, answers Init as scripted, and runs the scripted
// page commands and login-window steps on the thread that runs RunLoop. It draws nothing.
#pragma once

#include <deque>
#include <string>

#include "common/record.h"
#include "core/app/browser/browser_host_interface.h"
#include "host/host_script.h"
#include "host/task_loop.h"

namespace browser_stand_in {

class BrowserHostStandIn final : public GAMELAUNCHER::IBrowserHost {
 public:
  BrowserHostStandIn(HostScript script, Record record);
  ~BrowserHostStandIn();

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
  // Sends commands[index] on the loop, and the rest after it (after its reply when it awaits one).
  void SendPageCommands(std::shared_ptr<GAMELAUNCHER::PageCommandHandler> handler,
                        std::shared_ptr<const std::vector<PageCommand>> commands, size_t index);

  // An opened login page: a window of its own, as a browser's page has, which draws nothing.
  struct LoginPage {
    HWND window = nullptr;
    std::shared_ptr<GAMELAUNCHER::PageCommandHandler> handler;
  };

  const HostScript script_;
  const Record record_;
  bool engineRuns_ = false;  // Init succeeded in the engine's main process
  TaskLoop loop_;
  std::deque<LoginPage> pages_;
};

}  // namespace browser_stand_in
