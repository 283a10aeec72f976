// The launcher's one contact with the publisher SDK (pelmorsdkpc): starts it, signs the player in,
// logs into the game, hands URL-scheme callbacks of second launches to it and opens its payment
// page. The SDK answers on its own threads; the bridge copies the values the launcher keeps under
// its lock, writes a log line and hands the result to the window that asked (publisher_settings.h):
// the latest result of each message, the message posted only while none of its kind is on its
// way, so an SDK that calls back without pause neither fills the window's queue nor takes its
// turns. The window takes the result when the message arrives (TakeResult).
//
// Each InitSdk opens a sign-in, which the next InitSdk or a Logout ends: its callbacks, and those
// of the game logins asked during it, hand over only to its own results and keep their values only
// while it is the latest. An answer of an ended sign-in that comes late is logged and dropped, so
// it never passes for a later one's nor reaches the window of a player who signed out.
//
// Threads: the operations run on the UI thread; the SDK's callbacks on its threads touch only the
// bridge's values, the hand-over, the log and PostMessageW. The process-wide object is never
// destroyed, so it outlives the SDK's threads whether or not the SDK was shut down.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/tasks/latest_results.h"

#include "pelmorsdkpc/plsdk_types.h"
#include "windows.h"

namespace GAMELAUNCHER {

class PelMorSdkHelper {
 public:
  static PelMorSdkHelper& GetInstance();

  // The app key the game login sends; the channel's op_app_key.
  void SetAppKey(const std::string& appKey);
  // Installs the login callback (and, withLog, the SDK's log sink), then starts the SDK, whose
  // successful start signs in. Each call opens a new sign-in and drops what the earlier ones
  // still hand over.
  void InitSdk(HWND notifyWnd, bool withLog);
  // Its answer belongs to the sign-in opened last before it.
  void LoginGame(HWND notifyWnd);
  // Ends the latest sign-in, then signs the player out of the SDK.
  void Logout();
  // Passes argv[1] of the command line to the SDK when it is a callback of the SDK's URL scheme.
  void HandleCommandLine(const std::wstring& commandLine);
  void InitiatePayment(const std::string& serverId, const std::string& roleId);

  // On the UI thread, when a result message arrives: whether the latest result of that message
  // succeeded; none when it was taken already or the results were dropped.
  std::optional<bool> TakeResult(UINT message);
  // The end has begun: the SDK's results from now on are dropped before they are posted.
  void DropResults();

  // What the last successful sign-in and game login of the latest InitSdk left; read after their
  // message arrived.
  std::string userName() const;
  std::string userEmail() const;
  std::string accountId() const;
  std::string gameAccessToken() const;

 private:
  PelMorSdkHelper() = default;

  using Results = LatestResults<UINT, bool>;

  // results: those of the sign-in that asked.
  void OnInitResult(HWND notifyWnd, const std::shared_ptr<Results>& results, bool ok, const std::string& message);
  void OnLoginResult(HWND notifyWnd, const std::shared_ptr<Results>& results,
                     const PelmorSDKPC::PLSDKResult<PelmorSDKPC::PLSDKUserInfo>& result);
  void OnLoginGameResult(HWND notifyWnd, const std::shared_ptr<Results>& results,
                         const PelmorSDKPC::PLSDKResult<PelmorSDKPC::PLSDKGameInfo>& result);
  // Makes fresh results the latest and closes the ones before: their sign-in has ended.
  std::shared_ptr<Results> EndSignIn();
  // Whether results are still the latest: their sign-in has not ended.
  bool IsLatest(const std::shared_ptr<Results>& results) const;
  // Logs the answer's line and hands its result over when it belongs to the latest sign-in (latest);
  // otherwise logs it as dropped.
  void Deliver(HWND notifyWnd, Results& results, bool latest, UINT message, bool ok, const std::string& line);
  // On the SDK's thread: keeps ok as the latest result of message and posts the message unless one
  // of its kind is on its way.
  static void HandOver(HWND notifyWnd, Results& results, UINT message, bool ok);

  std::shared_ptr<Results> CurrentResults() const;

  mutable std::mutex mutex_;
  std::string userName_;  // the five guarded by mutex_
  std::string userEmail_;
  std::string appKey_;
  std::string accountId_;
  std::string gameAccessToken_;
  // Those of the latest InitSdk, fresh ones after a Logout; under mutex_.
  std::shared_ptr<Results> results_ = std::make_shared<Results>();
};

// argv[1] of the command line when it begins with scheme + "://" (bytes, case kept); "" otherwise.
// argv[0] is the second launch's own program and later arguments are never looked at.
std::string SchemeCallbackOf(const std::wstring& commandLine, const std::string& scheme);

// Writes one UTF-8 line to the launcher log.
void WritePelMorLog(const std::string& line);

}  // namespace GAMELAUNCHER
