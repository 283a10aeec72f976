/*
 * Wraps the exports of the SDK library behind MgSdkBridge. The library is loaded once into a
 * PartnerLibrary that is never freed. Its plain callbacks carry no context, so all of them go
 * through one process-wide route that holds the current result callback under a mutex, and each
 * one tags its text with an action name. Init must come first: it sets the route, loads the
 * library and starts the SDK. Until it sets loaded_, every other operation does nothing or returns
 * false. Destroying the bridge clears the route, so later answers go nowhere.
 */
#include "channels/store/mg/mg_sdk_bridge.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "support/system/partner_library.h"

namespace GAMELAUNCHER {
namespace {

using MgCallback = int (*)(const char* text);
using RegisterFn = void(WINAPI*)(MgCallback callback);
using TextFn = void(WINAPI*)(const char* text);
using PlainFn = void(WINAPI*)();
using BoolFn = bool(WINAPI*)();

// What the library's plain callbacks reach: the result callback of the bridge that serves now.
struct MgCallbackRoute {
  std::mutex lock;
  // Held by shared_ptr, so NotifyResult can copy it under the lock and call it outside; a reset
  // during a call does not destroy the function being run.
  std::shared_ptr<const MgResultCallback> callback;
};

// Never destroyed: the bridge that clears it may go with the application's own static objects.
MgCallbackRoute& Route() {
  static MgCallbackRoute* const route = new MgCallbackRoute;
  return *route;
}

// Loaded once and never freed, not even among the exit handlers: the library's threads may call
// back until the process ends.
PartnerLibrary& Library() {
  static PartnerLibrary* const library = new PartnerLibrary;
  return *library;
}

// Set by OpenStore and cleared by the pay window's close event, which comes on the library's
// threads, hence atomic.
std::atomic<bool> payWindowOpen{false};

void NotifyResult(const std::string& action, int code, const std::string& text) {
  std::shared_ptr<const MgResultCallback> callback;
  {
    std::lock_guard<std::mutex> hold(Route().lock);
    callback = Route().callback;
  }
  // With no route, or an empty function, the answer is dropped.
  if (callback && *callback) (*callback)(action, code, text);
}

// A null text from the library becomes an empty string.
std::string TextOf(const char* text) { return text ? text : ""; }

int OnInitComplete(const char* text) {
  NotifyResult("MG_init", 0, TextOf(text));
  return 0;
}
int OnLoginComplete(const char* text) {
  NotifyResult("MG_Login", 0, TextOf(text));
  return 0;
}
int OnAntiAddictionCloseGame(const char* text) {
  NotifyResult("MG_antiAddiction_CloseGame", 0, TextOf(text));
  return 0;
}
int OnPayWindowClose(const char* /*text*/) {
  payWindowOpen = false;
  NotifyResult("MG_PayInfo", -1, "Payment window has been closed.");
  return 0;
}
int OnIsRatingReview(const char* text) {
  NotifyResult("MG_IsRating", 0, TextOf(text));
  return 0;
}
int OnShowRatingReview(const char* text) {
  NotifyResult("MG_RatingView", 0, TextOf(text));
  return 0;
}

template <typename Fn>
Fn ExportOf(const char* name) {
  return Library().Export<Fn>(name);
}

}  // namespace

MgSdkBridge::MgSdkBridge(std::wstring libraryPath) : libraryPath_(std::move(libraryPath)) {}

MgSdkBridge::~MgSdkBridge() {
  std::lock_guard<std::mutex> hold(Route().lock);
  Route().callback.reset();
}

bool MgSdkBridge::Init(const std::string& appId, MgResultCallback callback) {
  {
    std::lock_guard<std::mutex> hold(Route().lock);
    Route().callback = std::make_shared<const MgResultCallback>(std::move(callback));
  }
  // A library already loaded, e.g. by an earlier bridge, is not loaded or checked again; the
  // callback is replaced either way. Because Load checks the listed exports, later calls to them
  // need no null check.
  if (!Library().loaded()) {
    // Every export the launcher calls, but for the sign-in's event, whose absence the sign-in
    // reports, and the optional anti-addiction event.
    const auto failure = Library().Load(
        libraryPath_, {"InitCompleteEvents", "SetupAsync", "OpenMgLogin", "PayWindowCloseEvent", "OpenMgStore",
                       "IsRatingReviewEvents", "IsRatingReview", "ShowRatingReviewEvents", "ShowRatingReview",
                       "IsOpenMgBubble", "OpenMgBubble", "LoadMgExitAdvert", "OpenExitAdvert"});
    if (failure) {
      // Both failures use code -1; only the text tells a missing export from a missing library.
      NotifyResult("MG_init", -1, failure->kind == PartnerLibraryFailure::Kind::kExportMissing
                                      ? "load init function failed!"
                                      : "load dll is failed!");
      return false;
    }
  }
  loaded_ = true;
  // The start-up event is registered before SetupAsync, so the answer cannot come before its
  // callback is in place.
  ExportOf<RegisterFn>("InitCompleteEvents")(OnInitComplete);
  ExportOf<TextFn>("SetupAsync")(appId.c_str());
  return true;
}

bool MgSdkBridge::Login() {
  if (!loaded_) return false;
  // The anti-addiction event is registered only if the library has it. The login event is
  // required, and its absence is answered as MG_Login with -1.
  if (auto antiAddiction = ExportOf<RegisterFn>("AntiAddictionCloseGameEvent")) antiAddiction(OnAntiAddictionCloseGame);
  const auto loginComplete = ExportOf<RegisterFn>("LoginCompleteEvents");
  if (!loginComplete) {
    NotifyResult("MG_Login", -1, "load login function is failed!");
    return false;
  }
  loginComplete(OnLoginComplete);
  ExportOf<PlainFn>("OpenMgLogin")();
  return true;
}

bool MgSdkBridge::OpenStore(const std::string& params, bool onlyMsPay) {
  if (!loaded_) return false;
  // exchange sets the flag and returns its old value in one step, so of two stores asked for at
  // once only one gets through, and the other is answered with -2. An only-Microsoft payment
  // neither checks nor sets the flag.
  if (!onlyMsPay && payWindowOpen.exchange(true)) {
    NotifyResult("MG_PayInfo", -2, "MG Payment window has been opened.");
    return false;
  }
  ExportOf<RegisterFn>("PayWindowCloseEvent")(OnPayWindowClose);
  ExportOf<TextFn>("OpenMgStore")(params.c_str());
  return true;
}

bool MgSdkBridge::IsRatingReview() {
  if (!loaded_) return false;
  ExportOf<RegisterFn>("IsRatingReviewEvents")(OnIsRatingReview);
  ExportOf<PlainFn>("IsRatingReview")();
  return true;
}

bool MgSdkBridge::ShowRatingReview() {
  if (!loaded_) return false;
  ExportOf<RegisterFn>("ShowRatingReviewEvents")(OnShowRatingReview);
  ExportOf<PlainFn>("ShowRatingReview")();
  return true;
}

// Returns false without touching the library when it is not loaded.
bool MgSdkBridge::IsOpenMgBubble() { return loaded_ && ExportOf<BoolFn>("IsOpenMgBubble")(); }

void MgSdkBridge::OpenMgBubble() {
  if (loaded_) ExportOf<PlainFn>("OpenMgBubble")();
}

void MgSdkBridge::LoadMgExitAdvert(const std::string& text) {
  // An empty advertisement text is not passed on.
  if (loaded_ && !text.empty()) ExportOf<TextFn>("LoadMgExitAdvert")(text.c_str());
}

void MgSdkBridge::OpenExitAdvert() {
  if (loaded_) ExportOf<PlainFn>("OpenExitAdvert")();
}

}  // namespace GAMELAUNCHER
