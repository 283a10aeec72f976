/*
 * Wraps the PelMor PC SDK in a process-wide singleton. It signs the player in, logs into the game
 * and keeps the player's name, email, account id and game token under one mutex. Each sign-in gets
 * a fresh Results record from EndSignIn, which closes the previous record. Every SDK callback
 * captures its own sign-in's record and compares it with the current one, so answers from an ended
 * sign-in are only logged. A current answer is logged, stored by Give and announced to the window
 * by a posted message, which the window's handler then reads with TakeResult.
 */
#include "channels/store/publisher/pelmor_sdk_helper.h"

#include <utility>
#include <vector>

#include "channels/store/publisher/publisher_settings.h"
#include "pelmorsdkpc/pelmor_sdk.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/command_line_switches.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

using PelmorSDKPC::PelmorSDK;
using PelmorSDKPC::PLSDKGameInfo;
using PelmorSDKPC::PLSDKResult;
using PelmorSDKPC::PLSDKUserInfo;

namespace {

// An answer of a sign-in that a logout or a later InitSdk ended: told in the log, never handed over.
void LogDropped(const std::string& line) { WritePelMorLog("An earlier sign-in's answer, dropped: " + line); }

}  // namespace

PelMorSdkHelper& PelMorSdkHelper::GetInstance() {
  // Never destroyed: the SDK's threads may call it back until the process ends.
  static PelMorSdkHelper* const helper = new PelMorSdkHelper;
  return *helper;
}

void PelMorSdkHelper::SetAppKey(const std::string& appKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  appKey_ = appKey;
}

void PelMorSdkHelper::InitSdk(HWND notifyWnd, bool withLog) {
  // The previous sign-in is closed first, so its late callbacks compare unequal to results_ and
  // are dropped.
  const std::shared_ptr<Results> results = EndSignIn();
  // Both callbacks capture this sign-in's record and the window to notify.
  PelmorSDK::setLoginCallback([this, notifyWnd, results](const PLSDKResult<PLSDKUserInfo>& result) {
    OnLoginResult(notifyWnd, results, result);
  });
  // Without withLog, no log callback is set here, and one set by an earlier call stays as it was.
  if (withLog) PelmorSDK::setLogCallback(WritePelMorLog);
  PelmorSDK::init(kPelMorSdkConfigPath, [this, notifyWnd, results](bool ok, const std::string& message) {
    OnInitResult(notifyWnd, results, ok, message);
  });
}

// The key and the current record are copied under the lock, and the SDK is called without it,
// because the callback locks mutex_ itself.
void PelMorSdkHelper::LoginGame(HWND notifyWnd) {
  std::string appKey;
  std::shared_ptr<Results> results;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    appKey = appKey_;
    results = results_;
  }
  // The answer belongs to the sign-in that was current at this call, so a logout or a new InitSdk
  // afterwards makes it a dropped answer.
  PelmorSDK::loginGame(appKey, [this, notifyWnd, results](const PLSDKResult<PLSDKGameInfo>& result) {
    OnLoginGameResult(notifyWnd, results, result);
  });
}

void PelMorSdkHelper::Logout() {
  // Ended first: an answer the SDK gives while signing out already finds the sign-in gone.
  EndSignIn();
  PelmorSDK::logout();
}

void PelMorSdkHelper::HandleCommandLine(const std::wstring& commandLine) {
  // Empty unless the first argument starts with the SDK's scheme.
  const std::string url = SchemeCallbackOf(commandLine, PelmorSDK::URL_SCHEME);
  if (!url.empty()) PelmorSDK::handleUrlCallback(url);
}

void PelMorSdkHelper::InitiatePayment(const std::string& serverId, const std::string& roleId) {
  PelmorSDK::initiatePayment(serverId, roleId);
}

std::string PelMorSdkHelper::userName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userName_;
}

std::string PelMorSdkHelper::userEmail() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userEmail_;
}

std::string PelMorSdkHelper::accountId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accountId_;
}

std::string PelMorSdkHelper::gameAccessToken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return gameAccessToken_;
}

void PelMorSdkHelper::OnInitResult(HWND notifyWnd, const std::shared_ptr<Results>& results, bool ok,
                                   const std::string& message) {
  const std::string line =
      (ok ? "Pelmor SDK initialized successfully: " : "Failed to initialize Pelmor SDK: ") + message;
  const bool latest = IsLatest(results);
  // Only the latest sign-in's start signs in: a replaced one's is dropped, the new one starts its own.
  if (ok && latest) {
    WritePelMorLog(line);
    // The SDK's login answer later reaches OnLoginResult through the callback that InitSdk
    // registered.
    PelmorSDK::login();
    return;
  }
  // A failed init of the latest sign-in is delivered as a failed login, so the window closes. A
  // replaced sign-in's init result, ok or not, is only logged.
  Deliver(notifyWnd, *results, latest, kPelMorLoginResultMessage, ok, line);
}

void PelMorSdkHelper::OnLoginResult(HWND notifyWnd, const std::shared_ptr<Results>& results,
                                    const PLSDKResult<PLSDKUserInfo>& result) {
  bool latest = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check and the store happen while the lock is held once, so an EndSignIn cannot slip in
    // between them.
    latest = results == results_;
    if (latest && result.success) {
      userName_ = result.data.userName;
      userEmail_ = result.data.email;
    }
  }
  const std::string line = result.success ? "Login Success: " + result.data.userID : "Login Failed: " + result.error;
  Deliver(notifyWnd, *results, latest, kPelMorLoginResultMessage, result.success, line);
}

void PelMorSdkHelper::OnLoginGameResult(HWND notifyWnd, const std::shared_ptr<Results>& results,
                                        const PLSDKResult<PLSDKGameInfo>& result) {
  // Masked before anything can log it, whichever sign-in it belongs to.
  if (result.success) MaskInLog(result.data.accessToken);
  bool latest = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the latest sign-in's answer overwrites the stored account id and token that
    // gameAccessToken returns.
    latest = results == results_;
    if (latest && result.success) {
      accountId_ = result.data.accountId;
      gameAccessToken_ = result.data.accessToken;
    }
  }
  const std::string line =
      result.success ? "LoginGame Success: " + result.data.accountId : "LoginGame Failed: " + result.error;
  Deliver(notifyWnd, *results, latest, kPelMorGameLoginResultMessage, result.success, line);
}

std::shared_ptr<PelMorSdkHelper::Results> PelMorSdkHelper::EndSignIn() {
  // Each sign-in gets its own record; IsLatest and the callbacks compare records by pointer
  // identity.
  const auto results = std::make_shared<Results>();
  std::shared_ptr<Results> earlier;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    earlier = std::exchange(results_, results);
  }
  // Closed outside the lock and dereferenced without a check, so results_ must already hold a
  // record.
  earlier->Close();
  return results;
}

bool PelMorSdkHelper::IsLatest(const std::shared_ptr<Results>& results) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return results == results_;
}

std::shared_ptr<PelMorSdkHelper::Results> PelMorSdkHelper::CurrentResults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

void PelMorSdkHelper::Deliver(HWND notifyWnd, Results& results, bool latest, UINT message, bool ok,
                              const std::string& line) {
  if (!latest) {
    LogDropped(line);
    return;
  }
  WritePelMorLog(line);
  HandOver(notifyWnd, results, message, ok);
}

void PelMorSdkHelper::HandOver(HWND notifyWnd, Results& results, UINT message, bool ok) {
  // When Give refuses the result, no message is posted.
  if (!results.Give(message, ok)) return;
  // A failed post, such as one to a destroyed window, is reported to the record through
  // WakeUpLost.
  if (!PostMessageW(notifyWnd, message, ok ? 1 : 0, 0)) results.WakeUpLost(message);
}

// Reads from the record that is current when the message is handled, not necessarily the one that
// posted it.
std::optional<bool> PelMorSdkHelper::TakeResult(UINT message) { return CurrentResults()->Take(message); }

// Closes the current record without starting a new sign-in.
void PelMorSdkHelper::DropResults() { CurrentResults()->Close(); }

std::string SchemeCallbackOf(const std::wstring& commandLine, const std::string& scheme) {
  const std::vector<std::wstring> args = SplitCommandLine(commandLine);
  if (args.size() < 2) return "";
  std::string url = WideToUtf8(args[1]);
  const std::string prefix = scheme + "://";
  // A URL shorter than the prefix compares unequal and yields "".
  return url.compare(0, prefix.size(), prefix) == 0 ? url : "";
}

// The line is passed through "%s", so a '%' inside it is never read as a format directive.
void WritePelMorLog(const std::string& line) { WriteLog(L"%s", Utf8ToWide(line).c_str()); }

}  // namespace GAMELAUNCHER
