/*
 * Starts the channel. It makes sure a game configuration exists, starts report sending, loads the
 * configuration and reports the start. It then starts crash capture and the monitor from that
 * configuration and builds the channel state. Any failure writes its code to the optional
 * errorCode and logs it.
 */
#include "core/app/context/channel_context.h"
#include "report/events/client_event_record.h"
#include "report/monitor/monitor_records.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

bool ChannelContext::Init(const std::wstring& instanceId, int* errorCode) {
  if (!gameConfig_) gameConfig_ = std::make_shared<GameConfig>();
  // Records read the configuration when they are built, so the worker may start before the load.
  host_.reports().Start(gameConfig_, host_.reportContext());
  if (!LoadGameConfig(ReadInitData(), instanceId, host_.GetLanguage(), paths_, *gameConfig_, *host_.reportContext())) {
    if (errorCode) *errorCode = kGameConfigNotLoaded;
    WriteLog(L"%s", L"[channel context] load data failed.");
    return false;
  }
  gameConfig_->updateWarningSource = channel_.traits.updateWarningSource;
  const std::string startRecord = host_.reports().Report("81002", "start init", 0, "init success", kDefaultLogType, "");
  const GameConfig& config = *gameConfig_;
  // The text returned by the start report goes to crash capture. The branch is framed by bars, so
  // branch "cn" becomes "|cn|".
  startCrashCapture_(CrashReportParams{host_.GetLogPath(), Utf8ToWide(config.dumpUrl), Utf8ToWide(startRecord),
                                       Utf8ToWide(config.collectUrl), Utf8ToWide(config.microUpUrl),
                                       L"|" + Utf8ToWide(config.branchId) + L"|", instanceId});
  StartMonitor();
  if (CreateChannelState()) return true;
  if (errorCode) *errorCode = kChannelStateNotBuilt;
  WriteLog(L"%s", L"[channel context] build failed.");
  // A failed build is also sent with ReportSync, while a failed configuration load is only logged.
  host_.reports().ReportSync("80002", "start program", 200, "build failed", kDefaultLogType);
  return false;
}

// The monitor is built from gameConfig_, so this must run only after a successful load, as Init
// does.
void ChannelContext::StartMonitor() { host_.monitor().Start(MakeMonitorConfig(*gameConfig_), gameConfig_->collectUrl); }

}  // namespace GAMELAUNCHER
