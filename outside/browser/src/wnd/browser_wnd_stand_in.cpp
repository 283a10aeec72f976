/*
 * Records the browser-window interface for later inspection. Each interface call writes one JSON
 * record with the call's name and arguments, with C strings converted by NarrowText or WideText.
 * The two callback setters keep the latest callback and replace any earlier one. OpenLoginWnd and
 * OpenLoginPage then replay their scripted steps through RunSteps, which calls the stored login or
 * close callback and records the outcome. Callbacks must therefore be set before these calls if
 * the script is to reach them.
 */
#include "wnd/browser_wnd_stand_in.h"

#include <cstdint>
#include <utility>

namespace browser_stand_in {
namespace {

using nlohmann::json;

// Separates a missing callback from one that returned false. With no callback the record's result
// is JSON null; otherwise it is the boolean the callback returned.
json CallbackResult(bool set, bool result) { return set ? json(result) : json(); }

}  // namespace

BrowserWndStandIn::BrowserWndStandIn(WndScript script, Record record)
    : script_(std::move(script)), record_(std::move(record)) {}

void BrowserWndStandIn::Init(HINSTANCE instance) {
  // The handle is recorded as its integer value, because JSON has no pointer type.
  record_.Write({{"call", "Init"}, {"instance", reinterpret_cast<std::uintptr_t>(instance)}});
}

void BrowserWndStandIn::OpenLoginWnd(const char* url, const char* title) {
  record_.Write({{"call", "OpenLoginWnd"}, {"url", NarrowText(url)}, {"title", NarrowText(title)}});
  RunSteps(script_.loginWnd);
}

void BrowserWndStandIn::OpenWebWnd(const wchar_t* url, int width, int height, int flags) {
  record_.Write(
      {{"call", "OpenWebWnd"}, {"url", WideText(url)}, {"width", width}, {"height", height}, {"flags", flags}});
}

void BrowserWndStandIn::OpenWebWndEx(const char* text, const wchar_t* url) {
  record_.Write({{"call", "OpenWebWndEx"}, {"text", NarrowText(text)}, {"url", WideText(url)}});
}

void BrowserWndStandIn::SetCookie(const char* cookie) {
  record_.Write({{"call", "SetCookie"}, {"cookie", NarrowText(cookie)}});
}

void BrowserWndStandIn::OpenLoginPage(const char* url) {
  record_.Write({{"call", "OpenLoginPage"}, {"url", NarrowText(url)}});
  RunSteps(script_.loginPage);
}

void BrowserWndStandIn::ExecCommand(const wchar_t* text) {
  record_.Write({{"call", "ExecCommand"}, {"text", WideText(text)}});
}

void BrowserWndStandIn::Unused() { record_.Write({{"call", "Unused"}}); }

void BrowserWndStandIn::SetLoginCallback(GAMELAUNCHER::WebLoginCallback callback) {
  // Records whether the callback is empty. An empty callback replaces a set one, and Login steps
  // then record null.
  record_.Write({{"call", "SetLoginCallback"}, {"empty", !callback}});
  login_ = std::move(callback);
}

void BrowserWndStandIn::SetCloseCallback(GAMELAUNCHER::WebCloseCallback callback) {
  record_.Write({{"call", "SetCloseCallback"}, {"empty", !callback}});
  close_ = std::move(callback);
}

void BrowserWndStandIn::RunSteps(const std::vector<LoginStep>& steps) {
  for (const LoginStep& step : steps) {
    if (step.kind == LoginStep::Kind::Login) {
      // The && short-circuits, so an unset login_ is never called and result stays false, which
      // the record shows as null.
      bool result = login_ && login_(step.code, step.message, step.user);
      record_.Write({{"event", "Login"},
                     {"code", step.code},
                     {"message", NarrowText(step.message)},
                     {"result", CallbackResult(bool(login_), result)}});
    } else {
      bool result = close_ && close_(step.first, step.second);
      record_.Write({{"event", "Close"},
                     {"first", NarrowText(step.first)},
                     {"second", NarrowText(step.second)},
                     {"result", CallbackResult(bool(close_), result)}});
    }
  }
}

}  // namespace browser_stand_in
