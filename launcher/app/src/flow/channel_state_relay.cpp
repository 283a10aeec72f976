/*
 * Builds the relay's three callbacks, each holding its own copy of current and calling it at every
 * event. An event goes to whatever channel state exists at that moment, and is dropped while there
 * is none.
 */
#include "flow/channel_state_relay.h"

#include "core/app/state/channel_state.h"

namespace GAMELAUNCHER {

ChannelStateRelay RelayToChannelState(std::function<ChannelState*()> current) {
  ChannelStateRelay relay;
  relay.speed = [current](int64_t bytesPerSecond) {
    if (ChannelState* state = current()) state->OnDownloadSpeed(bytesPerSecond);
  };
  relay.status = [current](uint16_t status) {
    if (ChannelState* state = current()) state->SetStatus(status);
  };
  relay.text = [current](const std::wstring& text) {
    if (ChannelState* state = current()) state->SetDescText(text);
  };
  return relay;
}

}  // namespace GAMELAUNCHER
