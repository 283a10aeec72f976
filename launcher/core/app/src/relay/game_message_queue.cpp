/*
 * Collects messages from any thread for one consumer and calls wake_ only when no wake is pending,
 * so a burst of Push calls costs one wake; TakeFront clears the flag once it finds the queue
 * empty.
 */
#include "core/app/relay/game_message_queue.h"

#include <utility>

namespace GAMELAUNCHER {

GameMessageQueue::GameMessageQueue(std::function<bool()> wake) : wake_(std::move(wake)) {}

void GameMessageQueue::Push(std::string message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(message));
    if (wakePending_) return;
    wakePending_ = true;
  }
  // When wake_ fails, the flag is cleared so the next Push tries again; until then Stranded
  // reports the waiting messages.
  if (wake_()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  wakePending_ = false;
}

bool GameMessageQueue::TakeFront(std::string& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (messages_.empty()) {
    wakePending_ = false;
    return false;
  }
  out = std::move(messages_.front());
  messages_.pop_front();
  return true;
}

bool GameMessageQueue::Stranded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !wakePending_ && !messages_.empty();
}

}  // namespace GAMELAUNCHER
