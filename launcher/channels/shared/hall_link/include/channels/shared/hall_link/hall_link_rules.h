// What a channel linked to a hall on this machine does differently from the others: one record per
// hall, kept in its settings, which its state (HallLinkChannelState) and its launcher window
// (HallLauncherWnd, through the reactions) both follow. A further linked hall adds its record and
// changes nothing else of how a link's failure is handled.
#pragma once

#include <chrono>

#include "channels/shared/windows/hall_link_reactions.h"

namespace GAMELAUNCHER {

// What OnAction does while the channel is not linked.
enum class HallActionGate {
  kWaitForLink,        // the window tries again, unless the link has gone
  kWaitOrEndWhenLost,  // the window tries again, or is told the link has gone
  kStartAtOnce,        // no wait: the program starts, and the channel counts as linked
};

struct HallLinkRules {
  const wchar_t* actionTag;     // the tag of OnAction's log lines, "[tencent hall]"
  const wchar_t* connectedLog;  // the line logged when the link comes up
  const wchar_t* brokenLog;     // the line logged when it goes
  // The link coming up makes the channel linked and tells the window; otherwise the channel does
  // both itself (SetLinked, ReportHallResult), once its hall has logged the player in.
  bool linkedOnConnect;
  HallActionGate gate;
  bool reportsHardwareOnStart;  // the hardware report just before the program starts
  // The exit's last word (SayLastWord) and how long its going out is waited for; none when zero.
  std::chrono::milliseconds lastWordWait;
  const wchar_t* lastWordLostLog;  // logged when it was not confirmed out in time
  // What the launcher window does when the link fails, before or after the channel was linked.
  HallLinkReactions window;
};

}  // namespace GAMELAUNCHER
