// The callbacks that hand an update run's speed, status and description text to the channel state
// in place when each arrives; nothing is handed on while there is none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace GAMELAUNCHER {

class ChannelState;

struct ChannelStateRelay {
  std::function<void(int64_t bytesPerSecond)> speed;
  std::function<void(uint16_t status)> status;
  std::function<void(const std::wstring& text)> text;
};

// current: the channel state in place, or null; asked again at each call.
ChannelStateRelay RelayToChannelState(std::function<ChannelState*()> current);

}  // namespace GAMELAUNCHER
