#include "kit/recording_channel_host.h"

#include <ostream>

namespace kit {

void PrintTo(const ExitRequest& exit, std::ostream* out) {
  *out << "{exitNow " << exit.exitNow << ", notifyChannel " << exit.notifyChannel << "}";
}

RecordingChannelHost::RecordingChannelHost()
    : RecordingChannelHost(GAMELAUNCHER::ReportMgr::GetInstance(), GAMELAUNCHER::MonitorWarnMgr::GetInstance()) {}

RecordingChannelHost::RecordingChannelHost(GAMELAUNCHER::ReportMgr& reports, GAMELAUNCHER::MonitorWarnMgr& monitor)
    : reports_(reports), monitor_(monitor) {}

}  // namespace kit
