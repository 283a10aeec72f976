/*
 * Turns each parsed game command into calls on targets_ and on the channel state: status texts,
 * exit codes, URL, pay and anti-addiction hand-offs, push notices, and the end of the game.
 * Commands that carry a result read "code" first, and one whose code cannot be read is dropped.
 * The state may be null, and each step checks it, while exit codes are set either way. gameClosed_
 * makes the game's end run once, whether it comes as command 409 or as the end of its process.
 * gameExited_ records command 295 for that end handling.
 */
#include "core/app/relay/game_command_dispatcher.h"

#include <cstdint>

#include "core/app/app/exit_codes.h"
#include "core/app/state/channel_state.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Indexes of the channel's status texts.
enum StatusText : uint16_t {
  // Passed to SetStatus as indexes of the channel's texts.
  kAssociated = 13,
  kAssociationFailed = 14,
  kVerifying = 15,
  kVerified = 16,
  kVerificationFailed = 17,
  kLoggingIn = 18,
  kLoggedIn = 19,
  kLoginFailed = 20,
  kGameRunning = 21,
};

// The "cmd" values the game sends; any other value is ignored.
enum Command : int32_t {
  kHideLauncher = 255,
  kAssociationResult = 257,
  kVerificationStarted = 258,
  kVerificationResult = 259,
  kLoginStarted = 260,
  kLoginResult = 261,
  kGameRunningResult = 262,
  kOpenUrl = 263,
  kPay = 264,
  kHideLauncherToo = 265,
  kAntiAddictionMessage = 272,
  kLogLine = 288,
  kKickedOut = 289,
  kPayResult = 290,
  kAntiAddictionExit = 292,
  kPushNotice = 293,
  kLaunchFinished = 294,
  kGameExiting = 295,
  kBackToLauncher = 408,
  kGameClosed = 409,
  kLoginRequest = 512,
  kRelaunch = 513,
};

}  // namespace

void GameCommandDispatcher::Dispatch(std::string_view message) {
  const std::optional<GameCommand> command = ParseGameCommand(message);
  if (command) Run(*command);
}

void GameCommandDispatcher::Run(const GameCommand& command) {
  const Json::Value& root = command.root;
  ChannelState* state = targets_.commandState();
  // The commands that carry a result; one that cannot be read as a number is ignored.
  std::optional<int32_t> code = 0;
  switch (command.cmd) {
    case kAssociationResult:
    case kVerificationResult:
    case kLoginResult:
    case kGameRunningResult:
    case kPayResult:
      // Example: "code": true gives 1, 3.9 gives 3, and "x" gives no value, which drops the
      // command.
      code = ReadResultCode(root, "code");
      break;
    default:
      break;
  }
  if (!code) return;

  switch (command.cmd) {
    case kHideLauncher:
    case kHideLauncherToo:
      targets_.HideLauncher();
      break;
    case kAssociationResult:
      OnAssociationResult(*code);
      break;
    case kVerificationStarted:
      if (state) state->SetStatus(kVerifying);
      break;
    case kVerificationResult:
      OnVerificationResult(*code);
      break;
    case kLoginStarted:
      if (state) state->SetStatus(kLoggingIn);
      break;
    case kLoginResult:
      // Any nonzero code counts as a failed login.
      if (state) state->SetStatus(*code == 0 ? kLoggedIn : kLoginFailed);
      break;
    case kGameRunningResult:
      // A nonzero code leaves the status as it was.
      if (state && *code == 0) state->SetStatus(kGameRunning);
      break;
    case kOpenUrl: {
      const std::string params = ReadTextOrEmpty(root, "params");
      // A missing open_mode is passed as 0.
      if (state && !params.empty()) state->OpenUrl(params, ReadIntOrZero(root, "open_mode"));
      break;
    }
    case kPay: {
      const std::string params = ReadTextOrEmpty(root, "params");
      if (state && !params.empty()) state->Pay(params);
      break;
    }
    case kAntiAddictionMessage: {
      const std::string action = ReadTextOrEmpty(root, "action");
      if (state && !action.empty()) state->HandleAcMsg(action, ReadTextOrEmpty(root, "params"));
      break;
    }
    case kLogLine:
      WriteLog(L"[channel context] type:%d,code:%d,msg:%s", ReadIntOrZero(root, "type"), ReadIntOrZero(root, "code"),
               Utf8ToWide(ReadTextOrEmpty(root, "msg")).c_str());
      break;
    case kKickedOut:
      targets_.SetExitCode(kExitKickedOut);
      if (state) state->OnRevKickedOut();
      break;
    case kPayResult:
      // Only 1 and -1 act; any other code is ignored.
      if (state && *code == 1) state->OnPaySuccess();
      if (state && *code == -1) state->OnPayFail();
      break;
    case kAntiAddictionExit:
      if (state) state->OnAntiAddictionExit();
      break;
    case kPushNotice:
      OnPushNotice(root);
      break;
    case kLaunchFinished:
      targets_.StopLaunchWatch();
      break;
    case kGameExiting:
      // Only recorded here; EndWithTheGame passes it on when the game ends.
      gameExited_ = true;
      break;
    case kBackToLauncher:
      targets_.ReturnToLauncher();
      break;
    case kGameClosed:
      OnGameClosed();
      break;
    case kLoginRequest:
      if (state) state->OnRevLoginRequest();
      break;
    case kRelaunch:
      targets_.SetExitCode(kExitGameClosed);
      if (state) state->Relaunch();
      break;
    default:
      break;
  }
}

void GameCommandDispatcher::OnAssociationResult(int32_t code) {
  ChannelState* state = targets_.commandState();
  if (code == 0) {
    if (state) state->SetStatus(kAssociated);
    return;
  }
  if (state) state->SetStatus(kAssociationFailed);
  targets_.SetExitCode(kExitGameAssociationFailed);
  // With no state, only the failure exit code remains.
  if (!state) return;
  // Without a window nobody could answer a box: the run ends at once.
  if (state->IsWndVisible() == 0) {
    targets_.ExitLauncher();
  } else {
    targets_.ShowAssociationFailure();
  }
}

void GameCommandDispatcher::OnVerificationResult(int32_t code) {
  ChannelState* state = targets_.commandState();
  // The watch stops on every result, but is completed only on success.
  targets_.StopLaunchWatch();
  if (code == 0) {
    targets_.CompleteLaunchWatch();
    if (state) {
      state->SetStatus(kVerified);
      state->OnVerifySuccess();
    }
    return;
  }
  if (state) state->SetStatus(kVerificationFailed);
  targets_.SetExitCode(kExitGameVerificationFailed);
  // A failed verification ends the same way as being kicked out.
  if (state) state->OnRevKickedOut();
}

void GameCommandDispatcher::OnPushNotice(const Json::Value& root) {
  PushNotice notice;
  Json::Value params;
  // A text that is no JSON object leaves every field empty; the window shows all the same.
  if (ParseJsonObject(ReadTextOrEmpty(root, "params"), params)) {
    notice.title = ReadTextOrEmpty(params, "wndTitle");
    notice.text = ReadTextOrEmpty(params, "wndText");
    notice.iconUrl = ReadTextOrEmpty(params, "icon_url");
    notice.delaySec = ReadTextOrEmpty(params, "delay_sec");
  }
  targets_.ShowPushNotice(notice);
}

void GameCommandDispatcher::OnGameClosed() {
  // Set first, so that the process's later end in OnGameEnded does nothing.
  gameClosed_ = true;
  targets_.SetExitCode(kExitGameClosed);
  EndWithTheGame();
}

void GameCommandDispatcher::OnGameEnded() {
  if (gameClosed_) return;
  gameClosed_ = true;
  // Reached only when the process ended without a 409 command first.
  WriteLog(L"%s", L"[channel context] the game ended without closing");
  targets_.SetExitCode(kExitGameEndedUnexpectedly);
  EndWithTheGame();
}

void GameCommandDispatcher::EndWithTheGame() {
  ChannelState* state = targets_.commandState();
  // With no state, nothing further is reported, not even the game's execution.
  if (!state) return;
  // The report is sent only when the game never sent 295.
  targets_.ReportGameExecution(gameExited_);
  state->OnGameExit(gameExited_);
  state->OnRevGameClosed();
}

}  // namespace GAMELAUNCHER
