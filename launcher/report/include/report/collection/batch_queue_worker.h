// The queue and worker both reporters share: texts are queued from any thread, and one worker
// posts them in batches of at most limits.maxBatch, oldest first. A batch that is not delivered is
// posted once more and then dropped.
//
// Timing: the worker posts as soon as two texts wait, and a text waiting alone after
// limits.loneRecordWait (zero posts it at once). At Stop it posts what is still queued for
// limits.stopDrainWindow (a failed post ends that, without the retry), then ends; a post still
// running when the window ends is told to give up through its cancel check. What is left stays
// queued for the worker of a later Start.
//
// Threads:
// - Push may be called from any thread, at any time; Start and Stop belong to one thread.
// - The worker is owned: Stop and the destructor join it. The post function runs on the worker
//   with no lock held. The queue is guarded by the worker's stop signal, whose waits Push wakes.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "support/net/http_client.h"
#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

struct BatchQueueLimits {
  std::size_t maxBatch = 10;
  std::chrono::milliseconds loneRecordWait{0};
  std::chrono::milliseconds stopDrainWindow{2000};
};

// The worker's log lines; a null line is not written.
struct BatchQueueLogLines {
  const wchar_t* failedWhileStopping = nullptr;
  const wchar_t* retrying = nullptr;
  const wchar_t* drained = nullptr;
  const wchar_t* queueEnded = nullptr;
};

// Posts one batch body; true when it was delivered. The cancel check holds once Stop's window
// has ended.
using BatchPost = std::function<bool(const std::string& body, const PostCancelCheck& cancelCheck)>;

class BatchQueueWorker {
 public:
  BatchQueueWorker(const BatchQueueLimits& limits, const BatchQueueLogLines& lines);
  ~BatchQueueWorker();
  BatchQueueWorker(const BatchQueueWorker&) = delete;
  BatchQueueWorker& operator=(const BatchQueueWorker&) = delete;

  void Push(std::string text);
  // Starts a worker that posts with `post`; nothing while one runs.
  void Start(BatchPost post);
  // Drains for the window and joins the worker; nothing when none runs.
  void Stop();

 private:
  void Run(const BatchPost& post);
  // Waits for a batch to post; false when the worker is to end.
  bool WaitForBatch(std::vector<std::string>& batch);
  bool DrainIsOver();
  bool StopWindowHasEnded();
  static void Log(const wchar_t* line);

  const BatchQueueLimits limits_;
  const BatchQueueLogLines lines_;

  // Under the worker's signal lock:
  std::vector<std::string> texts_;
  std::chrono::steady_clock::time_point aloneSince_;
  std::chrono::steady_clock::time_point drainUntil_;
  OwnedWorker worker_;
};

}  // namespace GAMELAUNCHER
