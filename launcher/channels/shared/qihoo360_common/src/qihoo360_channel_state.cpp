/*
 * Carries out these hall channels' overrides: the action starts the program right after the
 * hardware report, hall pages are dropped, and the game's end or a kick-out ends the launcher.
 */
#include "channels/shared/qihoo360_common/qihoo360_channel_state.h"

#include <utility>

#include "core/app/context/channel_host.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

// The game asks for a page inside the hall; these halls show none.
constexpr int kHallPageMode = 1;

}  // namespace

void Qihoo360ChannelState::OnAction() {
  WriteLog(L"%s", L"[360game hall] on action succ. ");
  host().ReportHardwareInfo();
  host().StartProgram();
}

void Qihoo360ChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode == kHallPageMode) return;
  CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
}

void Qihoo360ChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

// No second argument is passed, so ShowRestartNoticeThenExit's default applies.
void Qihoo360ChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

bool Qihoo360ChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  return ReadWndConfig(keys);
}

}  // namespace GAMELAUNCHER
