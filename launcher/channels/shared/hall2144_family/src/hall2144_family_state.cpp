/*
 * Channel state for halls of the 2144 family. HandleArgs parses the command line captured at
 * construction, keeps the hall's window id and token, and logs the player in. Pay and the exit
 * notice act only after that login succeeded. OnVerifySuccess hands the token to the hall's
 * window. Open mode 1 sends a page URL to the link's web window, and every other mode goes to the
 * common handling.
 */
#include "channels/shared/hall2144_family/hall2144_family_state.h"

#include "channels/shared/hall2144_family/game_page_url.h"
#include "channels/shared/hall2144_family/hall2144_family_settings.h"
#include "channels/shared/hall2144_family/hall_program_start.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/context/channel_host.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

// The command line is read once, here; HandleArgs parses this copy.
Hall2144FamilyState::Hall2144FamilyState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)), commandLine_(GetCommandLineW()) {}

void Hall2144FamilyState::OnAction() { StartHallProgram(host()); }

void Hall2144FamilyState::OnRevGameClosed() { host().ExitApp(true, true); }

void Hall2144FamilyState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

void Hall2144FamilyState::OnVerifySuccess() {
  CommonChannelState::OnVerifySuccess();
  // token_ holds the "--token" value only when HandleArgs saw hall arguments.
  link().hall().SendText(token_);
}

void Hall2144FamilyState::OnExitApp() {
  // loggedIn_ is set by HandleArgs, so a launcher that never logged in sends the hall nothing, and
  // Pay below does nothing.
  if (loggedIn_) link().hall().NotifyExit();
}

void Hall2144FamilyState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  const std::string url = UrlOfParams(paramsJson);
  if (!url.empty()) link().OpenUrl(Utf8ToWide(url));
}

void Hall2144FamilyState::Pay(const std::string& paramsJson) {
  if (!loggedIn_) return;
  const std::string url = UrlOfParams(paramsJson);
  if (!url.empty()) link().OpenPayWnd(url);
}

bool Hall2144FamilyState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  Hall2144Args args;
  if (!ReadHall2144Args(commandLine_, errorCode, args)) return false;
  // Without arguments beyond the first element, winId_ and token_ keep their values and TakeArgs
  // is skipped.
  const bool fromHall = args.count > 1;
  if (fromHall) {
    winId_ = args.ValueOf(L"--winid");
    token_ = args.ValueOf(L"--token");
  }
  // Called even without hall arguments, so the messenger's handle always follows winId_.
  link().hall().SetHallWnd(winId_);
  if (fromHall && !TakeArgs(args)) {
    WriteLog(L"%s", L"[2144game lobby channel] valid cmd args failed.");
    *errorCode = 104;
    return false;
  }
  EndWebEnginesAndSettle(exeDir());
  loggedIn_ = LogIn();
  // A failed TakeArgs and a failed login both give code 104; the log line shows whether hall
  // arguments were present.
  if (!loggedIn_) {
    WriteLog(L"%s", fromHall ? L"[2144game lobby channel] connect game lobby failed."
                             : L"[2144game lobby channel] valid cmd args failed.");
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool Hall2144FamilyState::LoadResource() { return ReadWndConfig(kHall2144WndConfigKeys); }

}  // namespace GAMELAUNCHER
