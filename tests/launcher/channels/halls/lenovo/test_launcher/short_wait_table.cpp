// dvLauncher's process entry with the Lenovo hall channel as the build has it, but waiting two
// seconds for the SDK library's answer instead of a minute: the run that waits the bound out.
#include <chrono>
#include <memory>

#include "channel_table.h"
#include "channels/halls/lenovo/game_hall_lenovo_channel_state.h"
#include "channels/halls/lenovo/lenovo_settings.h"
#include "channels/shared/windows/hall_launcher_wnd.h"
#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {

ChannelTable LauncherChannelTable() {
  return {{kLenovoChannelId,
           [] {
             auto state = std::make_unique<GameHallLenovoChannelState>();
             state->UseSdk(GetExeDir() + kLenovoSdkLibraryName, std::chrono::seconds(2));
             return state;
           },
           [] { return NewHallLauncherWnd(kLenovoWndRow); }}};
}

}  // namespace GAMELAUNCHER
