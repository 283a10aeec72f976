// What a caller reports: the event code, and the label, number and texts that every client-event
// record carries in its extra_1, extra_2, extra_3 and extra_6 columns.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct ClientEvent {
  std::string eventId;  // "80002"
  std::string label;    // extra_1
  int number = 0;       // extra_2
  std::string result;   // extra_3
  std::string logType;  // "" means "pc_clientreport"
  std::string sixth;    // extra_6: the version concerned, on the update flow's own package path
};

}  // namespace GAMELAUNCHER
