// Drives the launcher's progress bar through the configuration's progress callback, from a polling
// thread of its own (segdl::ProgressHandler only reports one download's bytes). Two modes: with a source it reports what the source says each cycle; without
// one it ramps from `from` to `to` by one percent a cycle and never passes `to`, reporting each step
// with the byte counts it knows (0 and 0 for the game start, which has none). It can also watch
// a waiting phase: once `timeout` ms have passed since Start it calls the configuration's
// launch-time-out callback and ends.
//
// Threads:
// - Start, SetProgress, SetText and Stop may be called from any thread.
// - The polling thread is an owned worker: Stop asks it to end (at its next wake-up, at most one
//   interval later) and the destructor stops it and joins it. A handler starts at most one polling
//   thread in its life; a later Start only changes the values (not the interval of a running
//   thread), so each phase makes a new handler.
// - The thread also ends when the configuration's update event (ProgressStopOf) is set: the
//   update run it shows has ended. The constructor clears that event.
// - Callbacks run on the polling thread, or on the caller's thread for SetProgress and SetText,
//   never under a lock of the handler. A callback must not drop the last reference to the handler
//   (its destructor would wait for the thread the callback runs on).
// - The source is not owned; it must outlive the polling thread (Stop and destroy the handler
//   before the source goes).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/config/game_config.h"
#include "segdl/event.h"
#include "support/threads/owned_worker.h"
#include "update/progress/progress_source.h"
#include "update/progress/progress_stop.h"

namespace GAMELAUNCHER {

class ProgressHandler {
 public:
  explicit ProgressHandler(std::shared_ptr<GameConfig> config);
  virtual ~ProgressHandler();
  ProgressHandler(const ProgressHandler&) = delete;
  ProgressHandler& operator=(const ProgressHandler&) = delete;

  // Stores the values (current = from) and starts the polling thread when a configuration is held
  // and none was started yet. timeoutMs <= 0: no time-out. source may be null (ramp mode).
  void Start(int32_t from, int32_t to, int32_t intervalMs, int32_t timeoutMs, IProgressSource* source);
  // Reports percent with the bytes last read, unless it is the percentage last reported.
  void SetProgress(int32_t percent);
  // Sends the text to the text callback, unless it is the text last sent.
  void SetText(const std::wstring& text);
  void Stop();

 private:
  void Run(int32_t periodMs);
  // One report of the polling thread.
  void Cycle();

  const std::shared_ptr<GameConfig> config_;
  const std::shared_ptr<segdl::Event> updateStop_;  // null without a configuration

  std::atomic<int32_t> from_{0};
  std::atomic<int32_t> to_{0};
  std::atomic<int32_t> current_{0};
  std::atomic<int32_t> timeout_{0};
  std::atomic<int64_t> doneBytes_{0};
  std::atomic<int64_t> totalBytes_{0};
  std::atomic<IProgressSource*> source_{nullptr};

  std::mutex textMutex_;
  std::wstring text_;

  std::mutex loopMutex_;  // guards starting the thread against a concurrent Start
  OwnedWorker loop_{{L"progress handler", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
