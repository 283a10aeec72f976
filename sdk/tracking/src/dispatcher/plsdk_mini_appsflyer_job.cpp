/*
 * Converts tracking jobs to and from the JSON text of the queue file, and creates new jobs.
 * serializeQueueFile writes the two first-open flags and an array of jobs. parseQueueFile reads
 * that text back under a cap on kept jobs and a limit on attempts; it fills in missing times from
 * the caller's clock and drops in-app jobs that have no event name. jobTypeText and typeFromText
 * map the numeric job type to its text and back, and makeJob stamps a new job with a generated id
 * and a retry time equal to its creation time.
 */
#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_job.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;

// Booleans count 0 or 1, floating numbers are cut toward zero; other types are an error.
std::int64_t readCount(const Json& element, const char* key) {
  // A missing key reads as 0, so a job without "attempt" is at its first attempt, and missing
  // times are filled in later by jobFromJson. Example: {"attempt": true} gives 1 and {"attempt":
  // 2.9} gives 2.
  const auto member = element.find(key);
  if (member == element.end()) return 0;
  if (member->is_boolean()) return member->get<bool>() ? 1 : 0;
  if (member->is_number_integer()) return member->get<std::int64_t>();
  if (member->is_number_float()) {
    // Held within the range, so that the cast is defined; such a count is out of range anyway.
    const double value = std::clamp(member->get<double>(), -9.0e18, 9.0e18);
    return static_cast<std::int64_t>(value);
  }
  // Strings, null, arrays and objects throw here, and parseQueueFile catches the throw by dropping
  // the whole queue, not just this element.
  throw std::invalid_argument(std::string("queue element member \"") + key + "\" is not a number");
}

int typeFromText(const std::string& text) {
  if (text == "first_open") return PLSDKMiniAppsflyerJobType::FirstOpen;
  if (text == "session") return PLSDKMiniAppsflyerJobType::Session;
  // Every other text, including "inapp", "unknown" and misspelt types, reads as Inapp, so such a
  // job is kept only if it has an event name.
  return PLSDKMiniAppsflyerJobType::Inapp;
}

Json jobToJson(const PLSDKMiniAppsflyerJob& job) {
  // Uses the same keys that jobFromJson reads. The type goes out as text, so an unlisted numeric
  // type is written as "unknown" and reads back as Inapp.
  return Json{{"attempt", job.attempt},
              {"created_at_ms_utc", job.createdAtMsUtc},
              {"event_name", job.eventName},
              {"event_params", job.eventParams},
              {"id", job.id},
              {"next_retry_at_ms_utc", job.nextRetryAtMsUtc},
              {"type", jobTypeText(job.type)}};
}

// Nothing for a job whose attempt is out of 0..maxAttempt.
std::optional<PLSDKMiniAppsflyerJob> jobFromJson(const Json& element, std::int64_t nowMs, std::int32_t maxAttempt) {
  // A non-object element throws instead of returning nothing, so it fails the whole parse rather
  // than counting as one corrupt job.
  if (!element.is_object()) throw std::invalid_argument("queue element is not an object");
  PLSDKMiniAppsflyerJob job;
  job.type = typeFromText(element.value("type", std::string("inapp")));
  job.eventName = element.value("event_name", std::string());
  // event_params is kept whatever its JSON type; only a missing key becomes an empty object.
  job.eventParams = element.contains("event_params") ? element.at("event_params") : Json::object();
  const std::int64_t attempt = readCount(element, "attempt");
  // The range is checked before the narrowing cast, so it cannot wrap. Example with maxAttempt 5:
  // 5 is kept, while 6 or -1 return nothing and are counted in corruptJobs.
  if (attempt < 0 || attempt > maxAttempt) return std::nullopt;
  job.attempt = static_cast<std::int32_t>(attempt);
  job.createdAtMsUtc = readCount(element, "created_at_ms_utc");
  job.nextRetryAtMsUtc = readCount(element, "next_retry_at_ms_utc");
  job.id = element.value("id", std::string());
  // Non-positive times are repaired: the creation time falls back to nowMs and the retry time to
  // the creation time, so a job missing both is due at once.
  if (job.createdAtMsUtc <= 0) job.createdAtMsUtc = nowMs;
  if (job.nextRetryAtMsUtc <= 0) job.nextRetryAtMsUtc = job.createdAtMsUtc;
  return job;
}

}  // namespace

// Also used by jobToJson when writing the queue; any value outside the three types gives
// "unknown".
const char* jobTypeText(int type) {
  switch (type) {
    case PLSDKMiniAppsflyerJobType::FirstOpen:
      return "first_open";
    case PLSDKMiniAppsflyerJobType::Session:
      return "session";
    case PLSDKMiniAppsflyerJobType::Inapp:
      return "inapp";
    default:
      return "unknown";
  }
}

PLSDKMiniAppsflyerJob makeJob(int type, std::int64_t nowMs) {
  PLSDKMiniAppsflyerJob job;
  job.type = type;
  job.createdAtMsUtc = nowMs;
  // The retry time equals the creation time, so a new job is due immediately.
  job.nextRetryAtMsUtc = nowMs;
  // generateUuid returns an empty string when GUID creation fails, and the job then keeps that
  // empty id.
  job.id = PLSDKMiniAppsflyerUtils::generateUuid();
  return job;
}

std::string serializeQueueFile(const PLSDKMiniAppsflyerQueueFile& file) {
  Json queue = Json::array();
  for (const PLSDKMiniAppsflyerJob& job : file.queue) queue.push_back(jobToJson(job));
  // The replace handler swaps invalid UTF-8 in event text for a replacement character instead of
  // throwing, so a bad string cannot stop the queue from being written.
  return Json{{"first_open_blocked", file.firstOpenBlocked}, {"first_open_sent", file.firstOpenSent}, {"queue", queue}}
      .dump(2, ' ', false, Json::error_handler_t::replace);
}

PLSDKMiniAppsflyerQueueFileRead parseQueueFile(const std::string& text, std::int64_t nowMs, std::size_t maxJobs,
                                               std::int32_t maxAttempt) {
  PLSDKMiniAppsflyerQueueFileRead read;
  try {
    // Any exception thrown while parsing, or while reading the elements below, lands in the catch
    // at the end.
    const Json root = parseBoundedJson(text);
    read.file.firstOpenSent = root.value("first_open_sent", false);
    read.file.firstOpenBlocked = root.value("first_open_blocked", false);
    const auto queue = root.find("queue");
    // A missing or non-array "queue" keeps the flags just read and returns an empty queue with no
    // error.
    if (queue == root.end() || !queue->is_array()) return read;
    for (const Json& element : *queue) {
      // The cap counts kept jobs only, and elements after the cap is reached are neither read nor
      // counted. Example with maxJobs 2 and one corrupt element among the first three: three
      // elements are read.
      if (read.file.queue.size() >= maxJobs) break;
      std::optional<PLSDKMiniAppsflyerJob> job = jobFromJson(element, nowMs, maxAttempt);
      if (!job) {
        ++read.corruptJobs;
        continue;
      }
      // In-app jobs without a name are dropped without being counted as corrupt.
      if (job->type == PLSDKMiniAppsflyerJobType::Inapp && job->eventName.empty()) continue;
      read.file.queue.push_back(std::move(*job));
    }
  } catch (const std::exception& error) {
    // Any throw discards every job read so far and clears firstOpenSent, while firstOpenBlocked
    // keeps whatever value was read before the throw.
    read.error = error.what();
    read.file.queue.clear();
    read.file.firstOpenSent = false;
  }
  return read;
}

}  // namespace PelmorSDKPC
