// The channels one launcher build knows: for each channel id, the factories of its channel state
// and of its launcher window. The executable names its channels in an explicit table (launcher/main)
// rather than letting each channel register itself: the linker drops such objects from a static
// library.
#pragma once

#include <string>
#include <vector>

#include "core/app/channels/channel_registries.h"

namespace GAMELAUNCHER {

struct ChannelTableEntry {
  std::string channelId;  // decimal text, as op_id holds it
  ChannelStateRegistry::Factory newState;
  LauncherWndRegistry::Factory newWnd;
};

using ChannelTable = std::vector<ChannelTableEntry>;

}  // namespace GAMELAUNCHER
