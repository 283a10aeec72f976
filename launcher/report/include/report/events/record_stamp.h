// The moment and the machine a client-event record is stamped with. Tests replace the source to
// get records they can compare byte for byte.
#pragma once

#include <functional>
#include <string>

namespace GAMELAUNCHER {

struct RecordStamp {
  std::string unixSeconds;  // whole seconds since 1970-01-01 UTC, decimal
  std::string localTime;    // GetTimestampText
  std::string clientIp;     // GetLocalIpText
};

using RecordStampSource = std::function<RecordStamp()>;

RecordStamp CurrentRecordStamp();

}  // namespace GAMELAUNCHER
