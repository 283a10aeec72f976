#include "channel_table.h"

namespace GAMELAUNCHER {

// One entry per channel id, in the order channels are registered. No channel family is built yet:
// every op_id fails the start-up with 200 until its entry lands here.
ChannelTable LauncherChannelTable() { return {}; }

}  // namespace GAMELAUNCHER
