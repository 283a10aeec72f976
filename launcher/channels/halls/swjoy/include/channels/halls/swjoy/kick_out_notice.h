// The notice of a web-login hall whose player the game reports kicked out: "Please restart the
// game." with the cause "invalid user token", not waited for; whichever way it closes, the game's
// process ends and then the launcher, telling the channel.
#pragma once

namespace GAMELAUNCHER {

class AppServices;

void ShowKickOutNotice(AppServices& host);

}  // namespace GAMELAUNCHER
