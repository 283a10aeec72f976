// The channels dvLauncher serves: for each channel id, its channel state and its launcher window.
#pragma once

#include "core/app/channels/channel_table.h"

namespace GAMELAUNCHER {

// Handed to the channel context before its start-up (ChannelContext::SetChannelTable).
ChannelTable LauncherChannelTable();

}  // namespace GAMELAUNCHER
