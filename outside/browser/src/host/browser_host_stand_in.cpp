/*
 * Implements the host object the launcher drives. Each interface call appends a record line.
 * Scripted behaviour runs as tasks posted to loop_, so login-window steps and page commands reach
 * the launcher's callbacks only on the thread inside RunLoop. Page commands form a chain: each
 * task sends one command, then posts the next one, either at once or from inside the reply when
 * the command awaits one.
 */
#include "host/browser_host_stand_in.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace browser_stand_in {
namespace {

using GAMELAUNCHER::HostCookieCallback;
using GAMELAUNCHER::HostLoginCallback;
using GAMELAUNCHER::PageCommandHandler;
using GAMELAUNCHER::PageReply;
using nlohmann::json;

// Gives null in the record when the launcher passed no callback, so an absent callback can be told
// apart from one that returned false.
json CallbackResult(bool set, bool result) { return set ? json(result) : json(); }

json RecordOf(const QLKITDLL::tag_userMsg& record) {
  return json{{"texts",
               {record.spare1, record.spare2, record.user_id, record.spare3, record.spare4, record.spare5,
                record.spare6, record.spare7, record.spare8, record.spare9}},
              {"numbers", {record.spareNumber1, record.spareNumber2}}};
}

// The page's answer to one command: taken once, from any thread.
PageReply ReplyFor(const Record& record, const std::string& command) {
  // The flag is shared by every copy of the returned function. A reply is therefore accepted once,
  // even if the launcher copies the function and calls it twice; later calls are recorded with
  // accepted false.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  return [record, command, answered](const std::string& reply) {
    bool first = !answered->exchange(true);
    record.Write({{"event", "PageReply"}, {"command", command}, {"reply", NarrowText(reply)}, {"accepted", first}});
    return first;
  };
}

constexpr wchar_t kLoginPageClass[] = L"brwHostLib.LoginPage";

// The class's procedure is the system's: no code of this library runs for a page's window, and the
// class stays valid for a library loaded again.
HWND CreatePageWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = kLoginPageClass;
  // ERROR_CLASS_ALREADY_EXISTS is accepted, so a second page reuses the class registered for the
  // first.
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return CreateWindowExW(0, kLoginPageClass, L"login page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr, nullptr, nullptr);
}

}  // namespace

BrowserHostStandIn::BrowserHostStandIn(HostScript script, Record record)
    : script_(std::move(script)), record_(std::move(record)) {}

BrowserHostStandIn::~BrowserHostStandIn() {
  for (const LoginPage& page : pages_) {
    if (page.window) DestroyWindow(page.window);
  }
}

void BrowserHostStandIn::Unused() { record_.Write({{"call", "Unused"}}); }

int BrowserHostStandIn::Init(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language,
                             bool webMenu) {
  // An empty cache folder: one of the engine's child processes, which shows nothing.
  engineRuns_ = script_.init == 0 && !cacheFolder.empty();
  record_.Write({{"call", "Init"},
                 {"instance", reinterpret_cast<std::uintptr_t>(instance)},
                 {"cacheFolder", WideText(cacheFolder)},
                 {"language", WideText(language)},
                 {"webMenu", webMenu},
                 {"result", script_.init}});
  return script_.init;
}

void BrowserHostStandIn::RunLoop() {
  record_.Write({{"call", "RunLoop"}});
  // Without a successful Init in the main process, RunLoop returns at once and records only the
  // call and LoopEnded.
  if (engineRuns_) loop_.Run(script_.loopUntilIdle);
  record_.Write({{"event", "LoopEnded"}});
}

void BrowserHostStandIn::Shutdown() {
  record_.Write({{"call", "Shutdown"}});
  // Stop also ends a Run that starts later, so a Shutdown before RunLoop makes that RunLoop return
  // without running any task.
  loop_.Stop();
}

void BrowserHostStandIn::OpenWebWnd(const std::wstring& url, int width, int height) {
  record_.Write({{"call", "OpenWebWnd"}, {"url", WideText(url)}, {"width", width}, {"height", height}});
}

void BrowserHostStandIn::OpenPayWnd(const std::wstring& url, int width, int height) {
  record_.Write({{"call", "OpenPayWnd"}, {"url", WideText(url)}, {"width", width}, {"height", height}});
}

HWND BrowserHostStandIn::GetWnd() {
  record_.Write({{"call", "GetWnd"}});
  return pages_.empty() ? nullptr : pages_.front().window;
}

void BrowserHostStandIn::OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie) {
  record_.Write({{"call", "OpenLoginWnd"}, {"url", WideText(url)}, {"opened", script_.loginWndOpens}});
  if (!script_.loginWndOpens) return;
  for (const LoginWindowStep& step : script_.loginWnd) {
    // Each step is its own task, run in script order on the loop thread. The step is copied into
    // the task, so the task keeps its own values.
    loop_.Post([this, step, login, cookie] {
      if (step.kind == LoginWindowStep::Kind::Login) {
        bool result = login && login(step.code, step.text, step.record);
        record_.Write({{"event", "Login"},
                       {"code", step.code},
                       {"text", step.text},
                       {"record", RecordOf(step.record)},
                       {"result", CallbackResult(bool(login), result)}});
      } else {
        bool result = cookie && cookie(step.name, step.value);
        record_.Write({{"event", "Cookie"},
                       {"name", step.name},
                       {"value", step.value},
                       {"result", CallbackResult(bool(cookie), result)}});
      }
    });
  }
}

HWND BrowserHostStandIn::OpenLoginPage(const std::wstring& url, PageCommandHandler handler) {
  record_.Write({{"call", "OpenLoginPage"}, {"url", WideText(url)}});
  // The handler is shared, so the page entry and every posted task hold the same function.
  LoginPage page{CreatePageWindow(), std::make_shared<PageCommandHandler>(std::move(handler))};
  if (!page.window) return nullptr;
  pages_.push_back(page);
  // The list is copied into a shared block that each task of the chain keeps alive while it is
  // pending.
  SendPageCommands(page.handler, std::make_shared<const std::vector<PageCommand>>(script_.loginPage), 0);
  return page.window;
}

void BrowserHostStandIn::SendPageCommands(std::shared_ptr<PageCommandHandler> handler,
                                          std::shared_ptr<const std::vector<PageCommand>> commands, size_t index) {
  if (index >= commands->size()) return;
  loop_.Post([this, handler, commands, index] {
    const PageCommand& command = (*commands)[index];
    PageReply reply = ReplyFor(record_, command.command);
    if (command.awaitReply) {
      // The first reply also moves the chain on. For example, with replyHas "ok", the reply "ok:1"
      // sends the next command, while "fail" sends that command's otherwise list from its start
      // instead of the rest.
      reply = [this, handler, commands, index, recorded = std::move(reply)](const std::string& text) {
        const bool first = recorded(text);
        if (!first) return false;
        const PageCommand& answered = (*commands)[index];
        if (!answered.replyHas.empty() && text.find(answered.replyHas) == std::string::npos) {
          SendPageCommands(handler, std::make_shared<const std::vector<PageCommand>>(answered.otherwise), 0);
        } else {
          SendPageCommands(handler, commands, index + 1);
        }
        return true;
      };
    }
    // When the handler is empty or the launcher never replies, a chain whose command awaits a
    // reply stops here.
    bool handled = *handler && (*handler)(command.command, command.arguments, std::move(reply));
    record_.Write({{"event", "PageCommand"},
                   {"command", command.command},
                   {"arguments", command.arguments},
                   {"handled", CallbackResult(bool(*handler), handled)}});
    // A command that awaits no reply posts its successor once the handler returns, so commands
    // still run one task each, in order.
    if (!command.awaitReply) SendPageCommands(handler, commands, index + 1);
  });
}

void BrowserHostStandIn::Navigate(int target, const std::wstring& url) {
  record_.Write({{"call", "Navigate"}, {"target", target}, {"url", WideText(url)}});
  // Target 1 is the login page: the newest one loads again and runs its scripts anew.
  if (target != 1 || pages_.empty()) return;
  // Starts a new chain on the newest page's handler; a chain still pending on that page goes on
  // alongside it.
  SendPageCommands(pages_.back().handler, std::make_shared<const std::vector<PageCommand>>(script_.reloadedPage), 0);
}

}  // namespace browser_stand_in
