/*
 * Makes one version query. It builds the URL with the current time, GETs it within the query
 * timeout and reads the reply into info. Each package's remote size is asked through a callback
 * tied to the run's stop flag.
 */
#include "update_query.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/net/remote_file_size.h"
#include "update/flow/update_reply.h"
#include "update/flow/update_warnings.h"

namespace GAMELAUNCHER {

bool QueryUpdateInfo(FlowState& state, UpdateInfo& info) {
  const std::string url = BuildUpdateQueryUrl(*state.config, static_cast<uint32_t>(std::time(nullptr)));
  std::string reply;
  HttpClient client;
  const int transfer = client.Get(url, reply, L"", "", state.limits.queryTimeoutSeconds);
  if (transfer != kHttpOk) {
    WriteLog(L"Request Network of Incre Upgrade error: %d", transfer);
    return false;
  }
  // The stop flag is passed in so that the size requests can end early.
  const RemoteSizeOf sizeOf = [&state](const std::string& packageUrl) {
    return static_cast<int64_t>(GetRemoteFileSize(packageUrl.c_str(), &state.stop.flag(), state.limits.sizeRequest));
  };
  const ReplyReading reading = ReadUpdateReply(reply, sizeOf, info);
  // Only a bad reply sends a warning; a bad entry returns false with just the log that
  // ReadUpdateReply wrote.
  if (reading.verdict == ReplyVerdict::kBadReply) state.Warn(MakeQueryWarning(*state.config, url, reply, reading.code));
  return reading.verdict == ReplyVerdict::kUsable;
}

}  // namespace GAMELAUNCHER
