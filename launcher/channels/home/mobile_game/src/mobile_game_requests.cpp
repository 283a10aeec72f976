/*
 * Sends SDK forms as multipart POSTs, and queues them on one owned worker. PostMobileGameForm
 * cancels the request once the stop flag is set, and logs any non-OK result, returning
 * kMobileGameNetErrorReply in its place, so callers always get text. For each job, Post runs the
 * handler and then, if forwardReply is set, gives the page the same reply.
 */
#include "channels/home/mobile_game/mobile_game_requests.h"

#include <json/value.h>

#include <utility>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

std::string PostMobileGameForm(const std::string& url, const PageFormParams& params,
                               const std::atomic<bool>& stop) {
  HttpClient client;
  client.SetPostTimeouts(kMobileGameConnectSeconds, kMobileGameRequestBound.count(), kMobileGameRequestBound);
  // The check reads the flag by reference, so the flag must outlive the request.
  client.SetPostCancelCheck([&stop] { return stop.load(); });
  std::string reply;
  const int result = client.PostMultipart(url, params, {}, reply);
  if (result == kHttpOk) return reply;
  WriteLog(L"[mobilegame hall] request error url:%s, error code: %d", Utf8ToWide(url).c_str(), result);
  return kMobileGameNetErrorReply;
}

MobileGameRequests::MobileGameRequests()
    : jobs_(OwnedWorkerSettings{L"mobile game requests", std::chrono::milliseconds(2000), nullptr}) {}

bool MobileGameRequests::Post(MobileGameRequest request) {
  return jobs_.Run([request = std::move(request)](const std::atomic<bool>& stop) {
    const std::string reply = PostMobileGameForm(request.url, request.params, stop);
    // A stopped job calls neither the handler nor the page.
    if (stop) return;
    if (request.handler) request.handler(reply, request.page);
    if (request.forwardReply && request.page) request.page(reply);
  });
}

void MobileGameRequests::Stop() { jobs_.Stop(); }

}  // namespace GAMELAUNCHER
