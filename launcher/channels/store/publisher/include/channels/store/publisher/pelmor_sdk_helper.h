// The launcher's one contact with the publisher SDK (pelmorsdkpc): starts it, signs the player in,
// logs into the game, hands URL-scheme callbacks of second launches to it and opens its payment
// page. The SDK answers on its own threads; the bridge copies the values the launcher keeps under
// its lock, writes a log line and posts the result to the window that asked (publisher_settings.h).
//
// Threads: the operations run on the UI thread; the SDK's callbacks on its threads touch only the
// bridge's values, the log and PostMessageW. The process-wide object is never destroyed, so it
// outlives the SDK's threads whether or not the SDK was shut down; it holds nothing to end.
#pragma once

#include <mutex>
#include <string>

#include "pelmorsdkpc/plsdk_types.h"
#include "windows.h"

namespace GAMELAUNCHER {

class PelMorSdkHelper {
 public:
  static PelMorSdkHelper& GetInstance();

  // The app key the game login sends; the channel's op_app_key.
  void SetAppKey(const std::string& appKey);
  // Installs the login callback (and, withLog, the SDK's log sink), then starts the SDK, whose
  // successful start signs in. Each call replaces the callbacks of the one before.
  void InitSdk(HWND notifyWnd, bool withLog);
  void LoginGame(HWND notifyWnd);
  // Passes argv[1] of the command line to the SDK when it is a callback of the SDK's URL scheme.
  void HandleCommandLine(const std::wstring& commandLine);
  void InitiatePayment(const std::string& serverId, const std::string& roleId);

  // What the last successful sign-in and game login left; read after their message arrived.
  std::string userName() const;
  std::string userEmail() const;
  std::string accountId() const;
  std::string gameAccessToken() const;

 private:
  PelMorSdkHelper() = default;

  void OnInitResult(HWND notifyWnd, bool ok, const std::string& message);
  void OnLoginResult(HWND notifyWnd, const PelmorSDKPC::PLSDKResult<PelmorSDKPC::PLSDKUserInfo>& result);
  void OnLoginGameResult(HWND notifyWnd, const PelmorSDKPC::PLSDKResult<PelmorSDKPC::PLSDKGameInfo>& result);

  mutable std::mutex mutex_;
  std::string userName_;  // the five guarded by mutex_
  std::string userEmail_;
  std::string appKey_;
  std::string accountId_;
  std::string gameAccessToken_;
};

// argv[1] of the command line when it begins with scheme + "://" (bytes, case kept); "" otherwise.
// argv[0] is the second launch's own program and later arguments are never looked at.
std::string SchemeCallbackOf(const std::wstring& commandLine, const std::string& scheme);

// Writes one UTF-8 line to the launcher log.
void WritePelMorLog(const std::string& line);

}  // namespace GAMELAUNCHER
