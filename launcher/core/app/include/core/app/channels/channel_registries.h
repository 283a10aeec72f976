// The two registries that turn the configuration's op_id into the channel's objects: its channel
// state and its launcher window. The process has one pair, which lives until it exits; a channel
// context may be given its own (tests).
#pragma once

#include "core/app/channels/channel_state.h"
#include "core/app/channels/factory_registry.h"
#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

using ChannelStateRegistry = FactoryRegistry<ChannelState>;
using LauncherWndRegistry = FactoryRegistry<LauncherWndBase>;

struct ChannelRegistries {
  static ChannelRegistries& Process();

  ChannelStateRegistry states;
  LauncherWndRegistry windows;
};

}  // namespace GAMELAUNCHER
