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
  std::shared_ptr<Results> earlier;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    earlier = std::exchange(results_, std::make_shared<Results>());
  }
  earlier->Close();
  PelmorSDK::setLoginCallback(
      [this, notifyWnd](const PLSDKResult<PLSDKUserInfo>& result) { OnLoginResult(notifyWnd, result); });
  if (withLog) PelmorSDK::setLogCallback(WritePelMorLog);
  PelmorSDK::init(kPelMorSdkConfigPath,
                  [this, notifyWnd](bool ok, const std::string& message) { OnInitResult(notifyWnd, ok, message); });
}

void PelMorSdkHelper::LoginGame(HWND notifyWnd) {
  std::string appKey;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    appKey = appKey_;
  }
  PelmorSDK::loginGame(appKey, [this, notifyWnd](const PLSDKResult<PLSDKGameInfo>& result) {
    OnLoginGameResult(notifyWnd, result);
  });
}

void PelMorSdkHelper::HandleCommandLine(const std::wstring& commandLine) {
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

void PelMorSdkHelper::OnInitResult(HWND notifyWnd, bool ok, const std::string& message) {
  if (ok) {
    WritePelMorLog("Pelmor SDK initialized successfully: " + message);
    PelmorSDK::login();
    return;
  }
  WritePelMorLog("Failed to initialize Pelmor SDK: " + message);
  HandOver(notifyWnd, kPelMorLoginResultMessage, false);
}

void PelMorSdkHelper::OnLoginResult(HWND notifyWnd, const PLSDKResult<PLSDKUserInfo>& result) {
  if (result.success) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      userName_ = result.data.userName;
      userEmail_ = result.data.email;
    }
    WritePelMorLog("Login Success: " + result.data.userID);
  } else {
    WritePelMorLog("Login Failed: " + result.error);
  }
  HandOver(notifyWnd, kPelMorLoginResultMessage, result.success);
}

void PelMorSdkHelper::OnLoginGameResult(HWND notifyWnd, const PLSDKResult<PLSDKGameInfo>& result) {
  if (result.success) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      accountId_ = result.data.accountId;
      gameAccessToken_ = result.data.accessToken;
      MaskInLog(gameAccessToken_);
    }
    WritePelMorLog("LoginGame Success: " + result.data.accountId);
  } else {
    WritePelMorLog("LoginGame Failed: " + result.error);
  }
  HandOver(notifyWnd, kPelMorGameLoginResultMessage, result.success);
}

std::shared_ptr<PelMorSdkHelper::Results> PelMorSdkHelper::CurrentResults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

void PelMorSdkHelper::HandOver(HWND notifyWnd, UINT message, bool ok) {
  const std::shared_ptr<Results> results = CurrentResults();
  if (!results->Give(message, ok)) return;
  if (!PostMessageW(notifyWnd, message, ok ? 1 : 0, 0)) results->WakeUpLost(message);
}

std::optional<bool> PelMorSdkHelper::TakeResult(UINT message) { return CurrentResults()->Take(message); }

void PelMorSdkHelper::DropResults() { CurrentResults()->Close(); }

std::string SchemeCallbackOf(const std::wstring& commandLine, const std::string& scheme) {
  const std::vector<std::wstring> args = SplitCommandLine(commandLine);
  if (args.size() < 2) return "";
  std::string url = WideToUtf8(args[1]);
  const std::string prefix = scheme + "://";
  return url.compare(0, prefix.size(), prefix) == 0 ? url : "";
}

void WritePelMorLog(const std::string& line) { WriteLog(L"%s", Utf8ToWide(line).c_str()); }

}  // namespace GAMELAUNCHER
