// What the running game hands to the push window: seven texts, in the relay's order.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

struct PushWndInfo {
  std::string reserved1;
  std::string title;    // UTF-8
  std::string text;     // UTF-8
  std::string iconUrl;  // system code page
  std::string reserved2;
  std::string folderKey;  // the icon's folder under "gameTemp" (the instance id)
  std::string delaySec;   // decimal; empty means 10
};

// The integer at the start of the text as "%d" reads it; 0 when there is none.
int ParseInt(const std::string& text);
// Seconds the notice stays: 10 for an empty text, else ParseInt of it.
int PushDelaySeconds(const PushWndInfo& info);
// The hide timer's elapse for a delay: a negative delay hides at once (as 0 does), and a delay
// past the longest timer the system takes is held to it instead of wrapping round.
UINT HideElapseMs(int seconds);

}  // namespace GAMELAUNCHER
