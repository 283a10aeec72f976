/*
 * Samples the slice manager's downloaded-byte count every 1000 ms on its own async thread and
 * passes each increase to the realtime speed functor, stopping on either stop event.
 */
#include "speed_handler.h"

#include "slice_manager.h"

namespace segdl {
namespace {

constexpr int kSpeedIntervalMs = 1000;

}  // namespace

SpeedHandler::SpeedHandler(int64 initialDownloaded, Options* options, std::shared_ptr<SliceManager> manager)
    : initial_downloaded_(initialDownloaded),
      last_sample_(initialDownloaded),
      options_(options),
      manager_(std::move(manager)) {
  if (options_ && manager_) thread_ = std::async(std::launch::async, &SpeedHandler::run, this);
}

SpeedHandler::~SpeedHandler() {
  if (thread_.valid()) thread_.wait();
}

void SpeedHandler::run() {
  last_sample_ = initial_downloaded_;
  while (!options_->own_stop_event.wait(kSpeedIntervalMs)) {
    if (options_->caller_stop_event && options_->caller_stop_event->isSetted()) return;
    const int64 downloaded = manager_->downloadedBytes();
    // A count below the last sample gives no report and keeps the old sample, so 5000 then 4000
    // reports nothing and the next report measures from 5000.
    if (downloaded < last_sample_) continue;
    if (options_->realtime_speed_functor) options_->realtime_speed_functor(downloaded - last_sample_);
    last_sample_ = downloaded;
  }
}

}  // namespace segdl
