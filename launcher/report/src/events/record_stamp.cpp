/*
 * Captures when and where a record is made: Unix seconds as decimal text, a local time text and
 * the local IP text.
 */
#include "report/events/record_stamp.h"

#include <ctime>

#include "report/events/local_ip_text.h"
#include "support/text/time_text.h"

namespace GAMELAUNCHER {

RecordStamp CurrentRecordStamp() {
  RecordStamp stamp;
  stamp.unixSeconds = std::to_string(static_cast<long long>(std::time(nullptr)));
  stamp.localTime = GetTimestampText();
  stamp.clientIp = GetLocalIpText();
  return stamp;
}

}  // namespace GAMELAUNCHER
