// The channels dvLauncher serves: for each channel id, its channel state, its launcher window, its
// traits and its hooks.
#pragma once

#include "core/app/context/channel_table_entry.h"

namespace GAMELAUNCHER {

// The channel context chooses the running channel from it before its start-up
// (ChannelContext::ChooseChannel).
ChannelTable LauncherChannelTable();

}  // namespace GAMELAUNCHER
