// The 2144 family's start once the launcher window exists: the player is already in (Init
// succeeds only then), so the hardware report and the update check and game start follow at once.
#pragma once

namespace GAMELAUNCHER {

class ChannelHost;

void StartHallProgram(ChannelHost& host);

}  // namespace GAMELAUNCHER
