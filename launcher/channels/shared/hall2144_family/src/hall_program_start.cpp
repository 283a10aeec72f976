/*
 * Logs the action, sends the hardware report, then starts the program through the host, in that
 * order.
 */
#include "channels/shared/hall2144_family/hall_program_start.h"

#include "core/app/context/channel_host.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

void StartHallProgram(ChannelHost& host) {
  WriteLog(L"%s", L"[2144game hall] on action succ. ");
  host.ReportHardwareInfo();
  host.StartProgram();
}

}  // namespace GAMELAUNCHER
