#include "core/app/relay/game_message_queue.h"

#include <utility>

namespace GAMELAUNCHER {

GameMessageQueue::GameMessageQueue(std::function<bool()> wake) : wake_(std::move(wake)) {}

void GameMessageQueue::Push(std::string message) { Add(GameQueueEntry{std::move(message), 0}); }

void GameMessageQueue::PushGameEnded(int processId) { Add(GameQueueEntry{std::string(), processId}); }

void GameMessageQueue::Add(GameQueueEntry entry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    entries_.push_back(std::move(entry));
    if (wakePending_) return;
    wakePending_ = true;
  }
  Wake();
}

void GameMessageQueue::Wake() {
  if (wake_()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  wakePending_ = false;
}

bool GameMessageQueue::TakeFront(GameQueueEntry& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.empty()) {
    wakePending_ = false;
    return false;
  }
  out = std::move(entries_.front());
  entries_.pop_front();
  return true;
}

void GameMessageQueue::ContinueLater() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) {
      wakePending_ = false;
      return;
    }
    wakePending_ = true;
  }
  Wake();
}

void GameMessageQueue::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  entries_.clear();
}

bool GameMessageQueue::Stranded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !wakePending_ && !entries_.empty();
}

}  // namespace GAMELAUNCHER
