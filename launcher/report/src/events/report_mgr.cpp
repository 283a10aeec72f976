/*
 * Builds client event records and sends them to the collection service, either queued in batches
 * for a background worker or posted one at a time on the caller's thread. Start stores the game
 * configuration and application texts under the mutex and starts the queue with PostBatch as its
 * sender. Stop ends the worker, and a reporter that has been stopped never starts its queue again.
 * Record building copies the shared pointers under the mutex and then works unlocked. Before
 * Start, configuration fields come out empty and an empty address goes to CollectUrlOrDefault.
 */
#include "report/events/report_mgr.h"

#include <utility>

#include "report/collection/collection_address.h"
#include "report/events/client_event_record.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

// Log texts the batch queue writes as it shuts down; the retrying text is left unset.
BatchQueueLogLines ReportWorkerLogLines() {
  BatchQueueLogLines lines;
  lines.failedWhileStopping = L"[GameLauncher] ReportMgr::Run exit  step two.";
  lines.drained = L"[GameLauncher] ReportMgr::Run exit  step three.";
  lines.queueEnded = L"[GameLauncher] ReportMgr::Run exit step one.";
  return lines;
}

}  // namespace

ReportMgr& ReportMgr::GetInstance() {
  static ReportMgr instance;
  return instance;
}

// The queue gets kMaxBatch and the two waits from limits. stamp_ is called once for each record
// built.
ReportMgr::ReportMgr(const ReportLimits& limits, RecordStampSource stamp)
    : limits_(limits),
      stamp_(std::move(stamp)),
      queue_({kMaxBatch, limits.loneRecordWait, limits.stopDrainWindow}, ReportWorkerLogLines()) {}

// Stopping here ends the worker before the queue and this object go, since the worker's sender
// captures this.
ReportMgr::~ReportMgr() { Stop(); }

void ReportMgr::Start(std::shared_ptr<GameConfig> config, std::shared_ptr<const ReportContextTexts> appTexts) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Start is ignored and keeps the first configuration.
  if (started_) return;
  started_ = true;
  config_ = std::move(config);
  appTexts_ = std::move(appTexts);
  if (stopped_) return;  // a stopped reporter's worker would end at once
  queue_.Start(
      [this](const std::string& body, const PostCancelCheck& cancelCheck) { return PostBatch(body, cancelCheck); });
}

void ReportMgr::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    started_ = false;
    stopped_ = true;
  }
  // The queue is stopped outside the lock. The worker's PostBatch takes mutex_ through CollectUrl,
  // so waiting on the worker while holding the lock could block both.
  queue_.Stop();
}

std::string ReportMgr::Report(const std::string& eventId, const std::string& label, int number,
                              const std::string& result, const std::string& logType, const std::string& sixth) {
  // Returns the same text that was queued. Push is made even before Start.
  std::string record = BuildRecord({eventId, label, number, result, logType, sixth});
  queue_.Push(record);
  return record;
}

bool ReportMgr::ReportSync(const std::string& eventId, const std::string& label, int number, const std::string& result,
                           const std::string& logType) {
  // Posts once on this thread with no cancel check; the outcome is ignored and true is always
  // returned.
  PostAlone(BuildRecord({eventId, label, number, result, logType, ""}));
  return true;
}

bool ReportMgr::ReportSyncEx(const std::string& eventId, const std::string& label, int number,
                             const std::string& result, const std::string& extra4, const std::string& logType) {
  // Posts once on this thread like ReportSync, but the record carries the caller's extra4 text.
  PostAlone(BuildSyncExRecord({eventId, label, number, result, logType, ""}, extra4));
  return true;
}

bool ReportMgr::PostForm(const std::string& url, const std::map<std::string, std::string>& fields,
                         const std::map<std::string, std::string>& files, int attempts, std::string& reply) {
  // Returns true for failure. The result is false when a reply's code reads 0, or when the last
  // attempt got an HTTP success without a readable code. Zero attempts give true.
  bool failed = true;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    HttpClient client;
    // No total: see the header.
    client.SetPostTimeouts(limits_.post.connectSeconds, limits_.post.stallSeconds);
    std::string received;
    failed = client.PostMultipart(url, fields, files, received) != kHttpOk;
    if (failed) continue;
    reply = received;
    int code = 0;
    // A reply without a readable code leads to another attempt, and reply keeps that text.
    if (ReadReplyCode(received, code)) return code != 0;
  }
  return failed;
}

int ReportMgr::PostJson(const std::string& url, const std::string& body, int attempts, std::string& reply,
                        const PostBounds& bounds, const PostCancelCheck& cancelCheck) {
  // Returns the first readable reply code; otherwise it returns the last HTTP result, or
  // kHttpOtherFailure when there were no attempts.
  int result = kHttpOtherFailure;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string received;
    result = PostToCollection(url, body, received, bounds, cancelCheck);
    if (result != kHttpOk) continue;
    reply = received;
    int code = 0;
    if (ReadReplyCode(received, code)) return code;
  }
  return result;
}

std::string ReportMgr::BuildRecord(const ClientEvent& event) {
  std::shared_ptr<GameConfig> config;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    config = config_;
  }
  // The stamp is taken once for each record, so the timestamp column and create_time agree.
  const RecordStamp stamp = stamp_();
  return WriteClientEventRecord(event, stamp, CollectRecordFields(event, config.get(), stamp));
}

std::string ReportMgr::BuildSyncExRecord(const ClientEvent& event, const std::string& extra4) {
  std::shared_ptr<GameConfig> config;
  std::shared_ptr<const ReportContextTexts> appTexts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    config = config_;
    appTexts = appTexts_;
  }
  const RecordStamp stamp = stamp_();
  RecordFields fields = CollectRecordFields(event, config.get(), stamp);
  // The launcher version replaces the SDK version and extra_5 to extra_7 are emptied. extra_4
  // carries the caller's text instead of the memory size.
  fields["version"] = appTexts ? appTexts->Get().launcherVersion : "";
  fields["extra_4"] = extra4;
  fields["extra_5"] = "";
  fields["extra_6"] = "";
  fields["extra_7"] = "";
  return WriteClientEventRecord(event, stamp, fields);
}

void ReportMgr::PostAlone(const std::string& record) {
  std::string reply;
  // A single record is sent as a one-element JSON array, one attempt, with no cancel check.
  PostJson(CollectUrl(), "[" + record + "]", 1, reply, limits_.post);
}

std::string ReportMgr::CollectUrl() const {
  std::shared_ptr<const ReportContextTexts> appTexts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    appTexts = appTexts_;
  }
  return CollectUrlOrDefault(appTexts ? appTexts->Get().collectUrl : "");
}

// A batch counts as sent only when PostJson returns 0.
bool ReportMgr::PostBatch(const std::string& body, const PostCancelCheck& cancelCheck) {
  std::string reply;
  // The address is read for each batch: the configuration's load sets it after the worker starts.
  return PostJson(CollectUrl(), body, 1, reply, limits_.post, cancelCheck) == 0;
}

}  // namespace GAMELAUNCHER
