#include "update/progress/progress_handler.h"

#include <chrono>
#include <optional>
#include <utility>

namespace GAMELAUNCHER {

namespace {

constexpr int32_t kDefaultPollPeriodMs = 500;

int32_t PollPeriodMs(int32_t intervalMs) { return intervalMs > 0 ? intervalMs : kDefaultPollPeriodMs; }

// Nothing once the next step would pass the top.
std::optional<int32_t> NextRampValue(int32_t current, int32_t to) {
  if (current >= to) return std::nullopt;
  return current + 1;
}

// The ramp mode: without a source the bar moves from `from` towards `to`.
bool IsRampRange(int32_t from, int32_t to) { return to > 0 && to > from; }

}  // namespace

ProgressHandler::ProgressHandler(std::shared_ptr<GameConfig> config)
    : config_(std::move(config)), updateStop_(config_ ? ProgressStopOf(config_) : nullptr) {
  if (updateStop_) updateStop_->unset();
}

ProgressHandler::~ProgressHandler() {
  loop_.RequestStop();
  loop_.Join();
}

void ProgressHandler::Start(int32_t from, int32_t to, int32_t intervalMs, int32_t timeoutMs, IProgressSource* source) {
  from_ = from;
  to_ = to;
  timeout_ = timeoutMs;
  source_ = source;
  current_ = from;
  if (!config_) return;
  std::lock_guard<std::mutex> lock(loopMutex_);
  if (loop_.joinable()) return;
  const int32_t periodMs = PollPeriodMs(intervalMs);
  loop_.Start([this, periodMs] { Run(periodMs); });
}

void ProgressHandler::SetProgress(int32_t percent) {
  if (current_.exchange(percent) == percent) return;
  if (config_) config_->onProgress.Call(percent, totalBytes_.load(), doneBytes_.load());
}

void ProgressHandler::SetText(const std::wstring& text) {
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    if (text_ == text) return;
    text_ = text;
  }
  if (config_) config_->onText.Call(text);
}

void ProgressHandler::Stop() { loop_.RequestStop(); }

void ProgressHandler::Run(int32_t periodMs) {
  const StopSignal& stop = loop_.signal();
  const std::chrono::milliseconds period(periodMs);
  const auto started = std::chrono::steady_clock::now();
  if (stop.WaitFor(period)) return;
  for (;;) {
    if (stop.requested()) return;
    if (updateStop_->wait(periodMs)) return;
    const int32_t timeout = timeout_;
    if (timeout > 0 && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(timeout)) {
      config_->onLaunchTimeout.Call();
      return;
    }
    Cycle();
    if (stop.WaitFor(period)) return;
  }
}

void ProgressHandler::Cycle() {
  // The stop is read after the receiver: one set after Stop() hears nothing from this watch.
  if (!config_->onProgress.IsSet() || loop_.signal().requested()) return;
  if (IsRampRange(from_, to_)) {
    // The ramp reports while it moves, whether or not a byte count is known: the game-start phase
    // has none and still wants its bar to advance.
    const std::optional<int32_t> next = NextRampValue(current_, to_);
    if (!next) return;
    current_ = *next;
    config_->onProgress.Call(*next, totalBytes_.load(), doneBytes_.load());
    return;
  }
  if (IProgressSource* source = source_) {
    current_ = source->GetPercent();
    doneBytes_ = source->GetDownloadedBytes();
    totalBytes_ = source->GetTotalBytes();
  }
  const int64_t total = totalBytes_;
  if (total > 0) config_->onProgress.Call(current_.load(), total, doneBytes_.load());
}

}  // namespace GAMELAUNCHER
