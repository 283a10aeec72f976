// One tracking job and the queue file that keeps the jobs across runs:
// appsflyer_queue_<app id>.json, {"first_open_blocked", "first_open_sent", "queue": [jobs]}.
#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

struct PLSDKMiniAppsflyerJobType {
  static constexpr int FirstOpen = 1;
  static constexpr int Session = 2;
  static constexpr int Inapp = 3;
};

// "first_open", "session", "inapp", or "unknown" for any other value.
const char* jobTypeText(int type);

struct PLSDKMiniAppsflyerJob {
  int type = PLSDKMiniAppsflyerJobType::FirstOpen;
  std::string eventName;  // inapp jobs only
  nlohmann::json eventParams = nlohmann::json::object();
  std::int32_t attempt = 0;  // failed transient attempts so far
  std::int64_t createdAtMsUtc = 0;
  std::int64_t nextRetryAtMsUtc = 0;  // not posted before this wall-clock time
  std::string id;                     // stays the same over retries
};

// A new job of the type: attempt 0, created and due now, a new id.
PLSDKMiniAppsflyerJob makeJob(int type, std::int64_t nowMs);

struct PLSDKMiniAppsflyerQueueFile {
  bool firstOpenSent = false;
  bool firstOpenBlocked = false;
  std::deque<PLSDKMiniAppsflyerJob> queue;  // front first
};

// The file's text: indented by two, keys in byte order; bytes that are not UTF-8 as U+FFFD, so
// one odd event never keeps the file from being written.
std::string serializeQueueFile(const PLSDKMiniAppsflyerQueueFile& file);

struct PLSDKMiniAppsflyerQueueFileRead {
  PLSDKMiniAppsflyerQueueFile file;
  std::string error;            // empty when the text parsed; else the queue is empty, first_open_sent false
  std::size_t corruptJobs = 0;  // skipped for an attempt out of range
};

// Reads the jobs in order up to maxJobs. Missing times become nowMs (next retry: the creation
// time); inapp jobs without a name are skipped, and so are jobs whose attempt is not within
// 0..maxAttempt (no run writes those, and they would be retried without end).
PLSDKMiniAppsflyerQueueFileRead parseQueueFile(const std::string& text, std::int64_t nowMs, std::size_t maxJobs,
                                               std::int32_t maxAttempt);

}  // namespace PelmorSDKPC
