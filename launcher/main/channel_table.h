// The channels dvLauncher serves: for each channel id, its channel state, its launcher window, its
// traits and its hooks.
#pragma once

#include "core/app/channels/channel_table.h"

namespace GAMELAUNCHER {

// Handed to the channel context before its start-up (ChannelContext::SetChannelTable).
ChannelTable LauncherChannelTable();

}  // namespace GAMELAUNCHER
