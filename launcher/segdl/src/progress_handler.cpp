/*
 * Polls the slice manager every 500 ms on an async thread and passes size and downloaded bytes to
 * the progress functor.
 */
#include "progress_handler.h"

#include "slice_manager.h"

namespace segdl {
namespace {

constexpr int kProgressIntervalMs = 500;

}  // namespace

ProgressHandler::ProgressHandler(Options* options, std::shared_ptr<SliceManager> manager)
    : options_(options), manager_(std::move(manager)) {
  // Without options or a manager no thread starts, and the destructor waits for nothing.
  if (options_ && manager_) thread_ = std::async(std::launch::async, &ProgressHandler::run, this);
}

ProgressHandler::~ProgressHandler() {
  if (thread_.valid()) thread_.wait();
}

void ProgressHandler::run() {
  while (!options_->own_stop_event.wait(kProgressIntervalMs)) {
    // The caller's stop event is only looked at after each wait times out, so it ends the loop up
    // to 500 ms late.
    if (options_->caller_stop_event && options_->caller_stop_event->isSetted()) return;
    if (options_->progress_functor) options_->progress_functor(manager_->originFileSize(), manager_->downloadedBytes());
  }
}

}  // namespace segdl
