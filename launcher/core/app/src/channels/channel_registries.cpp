#include "core/app/channels/channel_registries.h"

namespace GAMELAUNCHER {

// The process's single ChannelRegistries, created on first use as a function-local static.
ChannelRegistries& ChannelRegistries::Process() {
  static ChannelRegistries registries;
  return registries;
}

}  // namespace GAMELAUNCHER
