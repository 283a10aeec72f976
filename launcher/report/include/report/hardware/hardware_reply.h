// What the collection service's reply to the hardware record means.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// True when the reply is a JSON object whose "code" member, taken as an integer, is 0; a missing
// or null "code" counts as 0, one that cannot be taken as an integer (a text, an array) does not.
bool IsHardwareReportAcknowledged(const std::string& reply);

}  // namespace GAMELAUNCHER
