// The queue file: what a load makes of each element, and the text a save writes.
#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using PelmorSDKPC::parseQueueFile;
using PelmorSDKPC::PLSDKMiniAppsflyerJob;
using PelmorSDKPC::PLSDKMiniAppsflyerJobType;
using PelmorSDKPC::PLSDKMiniAppsflyerQueueFile;
using PelmorSDKPC::serializeQueueFile;

// A fixed "now" for parseQueueFile: jobs with no creation time take it as both created and
// next-retry time.
constexpr std::int64_t kNow = 1700000000000;
// The highest attempt a load keeps; it is passed as the last argument of every parseQueueFile
// call.
constexpr std::int32_t kQueueMaxAttempt = 4;

// A job as a line the cases compare: type, name, attempt, created, next retry, id.
std::string Describe(const PLSDKMiniAppsflyerJob& job) {
  // An empty id leaves a trailing space, which the expected lines in the cases include.
  return std::string(PelmorSDKPC::jobTypeText(job.type)) + " '" + job.eventName + "' " + std::to_string(job.attempt) +
         " " + std::to_string(job.createdAtMsUtc) + " " + std::to_string(job.nextRetryAtMsUtc) + " " + job.id;
}

// Missing members take defaults: flags false, attempt 0, empty id, and kNow for the times. A
// missing next retry takes the creation time, an unknown type reads as inapp, and in-app jobs
// without a name are skipped without an error. Other kinds of numbers are converted: in "numbers
// of other kinds" true becomes attempt 1, 12.9 is truncated to 12, and the negative retry time -4
// is replaced by that creation time, 12. A wrong type anywhere fails the load with an empty queue.
TEST(PLSDKMiniAppsflyerQueueFile, ALoadReadsEachElementOrFailsWhole) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> jobs;
    bool sent;
    bool blocked;
    bool failed;
  };
  const std::string now = std::to_string(kNow);
  const std::vector<Case> cases = {
      {"flags and no queue", R"({"first_open_sent": true, "first_open_blocked": true})", {}, true, true, false},
      {"no members", "{}", {}, false, false, false},
      {"a queue that is not a list", R"({"queue": {}})", {}, false, false, false},
      {"a whole job",
       R"({"queue": [{"type": "inapp", "event_name": "buy", "attempt": 2, "created_at_ms_utc": 5,
                       "next_retry_at_ms_utc": 9, "id": "j1", "event_params": {"a": 1}}]})",
       {"inapp 'buy' 2 5 9 j1"},
       false,
       false,
       false},
      {"a session with nothing else",
       R"({"queue": [{"type": "session"}]})",
       {"session '' 0 " + now + " " + now + " "},
       false,
       false,
       false},
      {"no next retry takes the creation time",
       R"({"queue": [{"type": "first_open", "created_at_ms_utc": 7}]})",
       {"first_open '' 0 7 7 "},
       false,
       false,
       false},
      {"an unknown type is an in-app event",
       R"({"queue": [{"type": "purchase", "event_name": "x"}]})",
       {"inapp 'x' 0 " + now + " " + now + " "},
       false,
       false,
       false},
      {"in-app events without a name are skipped",
       R"({"queue": [{"type": "inapp"}, {"event_name": ""}, {"type": "session", "id": "s"}]})",
       {"session '' 0 " + now + " " + now + " s"},
       false,
       false,
       false},
      {"numbers of other kinds",
       R"({"queue": [{"type": "session", "attempt": true, "created_at_ms_utc": 12.9, "next_retry_at_ms_utc": -4}]})",
       {"session '' 1 12 12 "},
       false,
       false,
       false},
      {"an attempt that is a text",
       R"({"first_open_blocked": true, "queue": [{"type": "session"}, {"type": "session", "attempt": "1"}]})",
       {},
       false,
       true,
       true},
      {"an element that is not an object", R"({"first_open_sent": true, "queue": [1]})", {}, false, false, true},
      {"a flag that is not a boolean", R"({"first_open_sent": 1})", {}, false, false, true},
      {"a root that is not an object", "[]", {}, false, false, true},
      {"a syntax error", R"({"queue": [)", {}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 500 is the most jobs a load takes; ALoadStopsAtTheLimit shows the cut.
    const auto read = parseQueueFile(c.text, kNow, 500, kQueueMaxAttempt);
    std::vector<std::string> jobs;
    for (const PLSDKMiniAppsflyerJob& job : read.file.queue) jobs.push_back(Describe(job));
    EXPECT_EQ(jobs, c.jobs);
    EXPECT_EQ(read.file.firstOpenSent, c.sent);
    EXPECT_EQ(read.file.firstOpenBlocked, c.blocked);
    // A failure is seen only as a non-empty error text.
    EXPECT_EQ(!read.error.empty(), c.failed) << read.error;
  }
}

// Attempts no run writes: the largest overflowed on the next failure, negative ones were retried
// more often than the limit.
TEST(PLSDKMiniAppsflyerQueueFile, AJobWhoseAttemptIsOutOfRangeIsDroppedAsCorrupt) {
  // Attempts from 0 to kQueueMaxAttempt are kept, and true counts as 1. Any other value drops only
  // that job, adds one to corruptJobs and leaves the load without an error.
  struct Case {
    const char* name;
    Json attempt;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"none yet", 0, true},
      {"the highest", kQueueMaxAttempt, true},
      {"a boolean", true, true},
      {"one above", kQueueMaxAttempt + 1, false},
      {"negative", -1, false},
      {"the largest 32-bit", 2147483647, false},
      {"the smallest 32-bit", -2147483647 - 1, false},
      {"beyond 32 bits", 4294967296LL, false},
      {"beyond 64 bits", 1e30, false},
      {"negative beyond 64 bits", -1e30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json file = {
        {"queue", {{{"type", "session"}, {"attempt", c.attempt}}, {{"type", "inapp"}, {"event_name", "e"}}}}};
    const auto read = parseQueueFile(file.dump(), kNow, 500, kQueueMaxAttempt);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.file.queue.size(), c.kept ? 2u : 1u) << "the other job is kept";
    EXPECT_EQ(read.corruptJobs, c.kept ? 0u : 1u);
    EXPECT_EQ(read.file.queue.back().eventName, "e");
  }
}

// 600 jobs are written; the load keeps the first 500 in file order, e0 to e499, and drops the
// rest.
TEST(PLSDKMiniAppsflyerQueueFile, ALoadStopsAtTheLimit) {
  Json queue = Json::array();
  for (int i = 0; i < 600; ++i) queue.push_back({{"type", "inapp"}, {"event_name", "e" + std::to_string(i)}});
  const auto read = parseQueueFile(Json{{"queue", queue}}.dump(), kNow, 500, kQueueMaxAttempt);
  ASSERT_EQ(read.file.queue.size(), 500u);
  EXPECT_EQ(read.file.queue.back().eventName, "e499");
}

TEST(PLSDKMiniAppsflyerQueueFile, ASaveWritesEveryMemberInKeyOrderAndReadsBackTheSame) {
  PLSDKMiniAppsflyerQueueFile file;
  file.firstOpenBlocked = true;
  PLSDKMiniAppsflyerJob job;
  job.type = PLSDKMiniAppsflyerJobType::Inapp;
  job.eventName = "buy";
  // The parameters are given with "b" first, so the expected text shows the reordering.
  job.eventParams = {{"b", 2}, {"a", "\xC3\xA9"}};
  job.attempt = 1;
  job.createdAtMsUtc = 5;
  job.nextRetryAtMsUtc = 6;
  job.id = "j1";
  file.queue.push_back(job);
  const std::string text = serializeQueueFile(file);
  // Two-space indentation, keys sorted at every level, both flags written even when false, and the
  // multibyte text kept as raw bytes rather than an escape.
  EXPECT_EQ(text,
            "{\n  \"first_open_blocked\": true,\n  \"first_open_sent\": false,\n  \"queue\": [\n    {\n"
            "      \"attempt\": 1,\n      \"created_at_ms_utc\": 5,\n      \"event_name\": \"buy\",\n"
            "      \"event_params\": {\n        \"a\": \"\xC3\xA9\",\n        \"b\": 2\n      },\n"
            "      \"id\": \"j1\",\n      \"next_retry_at_ms_utc\": 6,\n      \"type\": \"inapp\"\n    }\n  ]\n}");
  const auto read = parseQueueFile(text, kNow, 500, kQueueMaxAttempt);
  ASSERT_EQ(read.file.queue.size(), 1u);
  // Reading the saved text back gives the same job, member for member.
  EXPECT_EQ(Describe(read.file.queue[0]), Describe(job));
  EXPECT_EQ(read.file.queue[0].eventParams, job.eventParams);
}

// A name or parameter that is not UTF-8 would make the whole file unwritable from then on.
TEST(PLSDKMiniAppsflyerQueueFile, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
  PLSDKMiniAppsflyerQueueFile file;
  PLSDKMiniAppsflyerJob job;
  job.type = PLSDKMiniAppsflyerJobType::Inapp;
  // 0xFF cannot occur in UTF-8; the save must still succeed, or every later save of this queue
  // would fail.
  job.eventName = "bad\xFF";
  file.queue.push_back(job);
  const auto read = parseQueueFile(serializeQueueFile(file), kNow, 500, kQueueMaxAttempt);
  ASSERT_EQ(read.file.queue.size(), 1u);
  // The bad byte comes back as the three bytes of U+FFFD, and the rest of the name is unchanged.
  EXPECT_EQ(read.file.queue[0].eventName, "bad\xEF\xBF\xBD");
}

}  // namespace
