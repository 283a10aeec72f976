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

json CallbackResult(bool set, bool result) { return set ? json(result) : json(); }

json RecordOf(const QLKITDLL::tag_userMsg& record) {
  return json{{"texts",
               {record.spare1, record.spare2, record.user_id, record.spare3, record.spare4, record.spare5,
                record.spare6, record.spare7, record.spare8, record.spare9}},
              {"numbers", {record.spareNumber1, record.spareNumber2}}};
}

// The page's answer to one command: taken once, from any thread. The answer numbered
// nextAfter (from 1) runs next.
PageReply ReplyFor(const Record& record, const std::string& command, int nextAfter, std::function<void()> next) {
  auto answers = std::make_shared<std::atomic<int>>(0);
  return [record, command, answers, nextAfter, next](const std::string& reply) {
    const int count = ++*answers;
    record.Write(
        {{"event", "PageReply"}, {"command", command}, {"reply", NarrowText(reply)}, {"accepted", count == 1}});
    if (next && count == nextAfter) next();
    return count == 1;
  };
}

}  // namespace

BrowserHostStandIn::BrowserHostStandIn(HostScript script, Record record)
    : script_(std::move(script)), record_(std::move(record)) {}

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
  if (engineRuns_) loop_.Run(script_.loopUntilIdle);
  record_.Write({{"event", "LoopEnded"}});
}

void BrowserHostStandIn::Shutdown() {
  record_.Write({{"call", "Shutdown"}});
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
  return pages_.empty() ? nullptr : reinterpret_cast<HWND>(&pages_.front());
}

void BrowserHostStandIn::OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie) {
  record_.Write({{"call", "OpenLoginWnd"}, {"url", WideText(url)}});
  for (const LoginWindowStep& step : script_.loginWnd) {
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
  pages_.push_back(url);
  SendPageCommands(std::make_shared<PageCommandHandler>(std::move(handler)), 0);
  return reinterpret_cast<HWND>(&pages_.back());
}

void BrowserHostStandIn::SendPageCommands(const std::shared_ptr<PageCommandHandler>& handler, size_t from) {
  for (size_t i = from; i < script_.loginPage.size(); ++i) {
    const PageCommand command = script_.loginPage[i];
    const int nextAfter = i + 1 < script_.loginPage.size() ? script_.loginPage[i + 1].afterReplies : 0;
    std::function<void()> next;
    if (nextAfter > 0) next = [this, handler, i] { SendPageCommands(handler, i + 1); };
    loop_.Post([this, command, handler, nextAfter, next] {
      bool handled =
          *handler && (*handler)(command.command, command.arguments, ReplyFor(record_, command.command, nextAfter, next));
      record_.Write({{"event", "PageCommand"},
                     {"command", command.command},
                     {"arguments", command.arguments},
                     {"handled", CallbackResult(bool(*handler), handled)}});
    });
    if (nextAfter > 0) return;
  }
}

void BrowserHostStandIn::Navigate(int target, const std::wstring& url) {
  record_.Write({{"call", "Navigate"}, {"target", target}, {"url", WideText(url)}});
}

}  // namespace browser_stand_in
