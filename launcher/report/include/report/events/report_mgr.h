// The client-event reporter. Records are built on the caller's thread and queued; one worker posts
// them to the collection service in batches of at most ten, the array "[" rec "," rec "]" with each
// record's own line feed. A batch that fails (transfer failure, or a reply {"code": n} with an
// integer n other than 0) is posted once more and then dropped. ReportSync, ReportSyncEx and
// PostForm post on the caller's thread instead.
//
// Timing: the worker posts as soon as two records wait, and a record waiting alone after
// limits.loneRecordWait. At Stop it posts what is still queued for limits.stopDrainWindow (a
// failed post ends that, without the retry), then ends; a post still running when the window
// ends is cut off, so Stop returns within about a second of the window's end whatever the
// service does. Every post of a record is held to limits.post, so a silent or trickling service
// holds the caller of ReportSync or ReportSyncEx (the UI thread for the exit report) about ten
// seconds at most. PostForm's upload is held to limits.post without its total: an archive may
// take longer than that on a slow link; the stall bound ends a dead upload.
//
// Threads:
// - Report, ReportSync, ReportSyncEx, PostForm and PostJson may be called from any thread, at any
//   time, before Start and after Stop too; nothing posts the records queued before Start until it.
// - Start and Stop belong to one thread (the UI thread). The worker is owned: Stop and the
//   destructor join it, so it never outlives the reporter, the configuration or the texts it
//   reads. After Stop no worker runs again, and what Report queues stays unposted.
// - The configuration's plain fields are read without a lock: its load fills them on the UI thread
//   before any other thread reports; its run-time fields are guarded.
// - No lock is held while a post runs or a record is built.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/config/game_config.h"
#include "core/base/config/report_context.h"
#include "report/collection/batch_queue_worker.h"
#include "report/collection/collection_post.h"
#include "report/events/client_event.h"
#include "report/events/record_stamp.h"

namespace GAMELAUNCHER {

struct ReportLimits {
  std::chrono::milliseconds loneRecordWait{3000};
  std::chrono::milliseconds stopDrainWindow{2000};
  PostBounds post;
};

class ReportMgr {
 public:
  static constexpr std::size_t kMaxBatch = 10;

  // The launcher's reporter, made at first use and stopped at process exit.
  static ReportMgr& GetInstance();

  explicit ReportMgr(const ReportLimits& limits = ReportLimits(), RecordStampSource stamp = CurrentRecordStamp);
  ~ReportMgr();
  ReportMgr(const ReportMgr&) = delete;
  ReportMgr& operator=(const ReportMgr&) = delete;

  // Attaches the configuration and the application's texts (collect URL, launcher version) and
  // starts the worker; nothing after the first call. Either may be null.
  void Start(std::shared_ptr<GameConfig> config, std::shared_ptr<const ReportContextTexts> appTexts);
  void Stop();

  // Queues the record and returns its text.
  std::string Report(const std::string& eventId, const std::string& label, int number, const std::string& result,
                     const std::string& logType = "", const std::string& sixth = "");
  // Post the record alone at once on this thread; true whatever the outcome. ReportSyncEx's record
  // carries the application's version text and the caller's extra_4, with extra_5 to extra_7 empty.
  bool ReportSync(const std::string& eventId, const std::string& label, int number, const std::string& result,
                  const std::string& logType = "");
  bool ReportSyncEx(const std::string& eventId, const std::string& label, int number, const std::string& result,
                    const std::string& extra4, const std::string& logType = "");

  // Multipart upload (text fields, then files by part name to path), at most `attempts` times: it
  // ends at a reply {"code": n} with an integer n, else tries again. Returns true when the upload
  // FAILED (n other than 0, or the last attempt's transfer failed) and false when it succeeded.
  bool PostForm(const std::string& url, const std::map<std::string, std::string>& fields,
                const std::map<std::string, std::string>& files, int attempts, std::string& reply);
  // Posts the body at most `attempts` times and returns the last result: the transfer's failure
  // code (1 time-out, 2 resolve, 3 connect, 6 other), else the reply's integer "code" (which ends
  // the attempts), else 0.
  // A cancel check that holds ends the running attempt as timed out, and every later one.
  static int PostJson(const std::string& url, const std::string& body, int attempts, std::string& reply,
                      const PostBounds& bounds = PostBounds(), const PostCancelCheck& cancelCheck = {});

 private:
  std::string BuildRecord(const ClientEvent& event);
  std::string BuildSyncExRecord(const ClientEvent& event, const std::string& extra4);
  void PostAlone(const std::string& record);
  std::string CollectUrl() const;
  bool PostBatch(const std::string& body, const PostCancelCheck& cancelCheck);

  const ReportLimits limits_;
  const RecordStampSource stamp_;

  mutable std::mutex mutex_;
  bool started_ = false;
  bool stopped_ = false;
  std::shared_ptr<GameConfig> config_;
  std::shared_ptr<const ReportContextTexts> appTexts_;
  // Last member: destroyed first, so its worker is joined before the texts it reads go.
  BatchQueueWorker queue_;
};

}  // namespace GAMELAUNCHER
