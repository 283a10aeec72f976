/*
 * Runs a query on its own worker once every interval until a reply counts as confirmed, the time
 * limit passes or a stop is requested, and calls the result function at most once, on that worker.
 * A reply counts as confirmed when it parses as an object whose status reads as integer 0. The
 * destructor requests a stop and joins, so it can wait for a query that is still running.
 */
#include "channels/home/mobile_game/mobile_game_qr_poll.h"

#include <json/value.h>

#include <cstdint>
#include <utility>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

bool IsMobileGameQrConfirmed(const std::string& reply) {
  Json::Value root;
  int32_t status = -1;
  return ParseJsonObject(reply, root) && JsonInt32(JsonMember(root, "status"), status) && status == 0;
}

MobileGameQrPoll::MobileGameQrPoll(int limitSeconds, std::chrono::milliseconds interval, Query query, Result result)
    : limitSeconds_(limitSeconds),
      interval_(interval),
      query_(std::move(query)),
      result_(std::move(result)),
      worker_(OwnedWorkerSettings{L"mobile game QR poll", std::chrono::milliseconds(2000), nullptr}) {}

MobileGameQrPoll::~MobileGameQrPoll() {
  worker_.RequestStop();
  worker_.Join();
}

bool MobileGameQrPoll::Start() { return worker_.Start([this] { Run(); }); }

void MobileGameQrPoll::Run() {
  const StopSignal& signal = worker_.signal();
  // The limit counts whole intervals of 3 seconds, however long the queries take.
  for (int elapsed = 0;; elapsed += 3) {
    if (signal.WaitFor(interval_)) return;
    // Example: a limit of 60 runs queries at elapsed 0, 3, ..., 54, which is 19 queries, then
    // reports the timeout reply after the 20th wait.
    if (elapsed + 3 >= limitSeconds_) {
      result_(kMobileGameQrTimeOutReply);
      return;
    }
    const std::string reply = query_(signal.flag());
    // A stop that lands during the query means no result is reported.
    if (signal.requested()) return;
    if (IsMobileGameQrConfirmed(reply)) {
      result_(reply);
      return;
    }
  }
}

}  // namespace GAMELAUNCHER
