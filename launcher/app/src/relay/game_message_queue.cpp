/*
 * Feeds game messages and process ends into an inbox that the UI drains in batches. Push waits for
 * room, which holds back a fast game; PushGameEnded never waits. When an Add or the end of a batch
 * asks for a wake and wake_ fails, the inbox is told that the wake-up was lost.
 */
#include "core/app/relay/game_message_queue.h"

#include <utility>

namespace GAMELAUNCHER {

GameMessageQueue::GameMessageQueue(std::function<bool()> wake, InboxLoad limit)
    : wake_(std::move(wake)), inbox_(limit) {}

void GameMessageQueue::Push(std::string message) {
  // When no room can be had, the message is dropped.
  if (!inbox_.WaitForRoom()) return;
  const std::size_t bytes = message.size();
  Add(GameQueueEntry{std::move(message), 0}, bytes);
}

// A nonzero process id marks the entry as a game end; it has no text and counts as zero bytes.
void GameMessageQueue::PushGameEnded(int processId) { Add(GameQueueEntry{std::string(), processId}, 0); }

void GameMessageQueue::Add(GameQueueEntry entry, std::size_t bytes) {
  // A wake is asked for only when Add says so.
  if (inbox_.Add(std::move(entry), bytes) && !wake_()) inbox_.WakeUpLost();
}

bool GameMessageQueue::TakeFront(GameQueueEntry& out) { return inbox_.Take(out); }

void GameMessageQueue::ContinueLater() {
  if (inbox_.EndBatch().askWake && !wake_()) inbox_.WakeUpLost();
}

void GameMessageQueue::LetReaderPass() { inbox_.LetReadersPass(); }

void GameMessageQueue::Close() { inbox_.Close(); }

}  // namespace GAMELAUNCHER
