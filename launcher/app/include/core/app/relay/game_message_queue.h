// The game's messages on their way to the UI thread, oldest first, with the end of the game's
// process in its place among them: a bounded inbox (bounded_inbox.h) whose wake-up asks the UI
// thread to drain. The drain takes the entries one by one with the lock held only to take each,
// so a long command never blocks the producers, and stops after a batch (ContinueLater).
//
// While the queue holds its limit (kMaxMessages messages or kMaxBytes bytes) Push waits, so the
// library's reader stops reading and the game is held back by its own link, until a drain has
// made room, the queue is closed, or the link is about to end (LetReaderPass). The game's end is
// never held back: the watcher that reports it is joined by the UI thread.
//
// Threads: Push on the library's reader thread, PushGameEnded on any thread; the rest on the UI
// thread. wake runs with no lock held.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/base/tasks/bounded_inbox.h"

namespace GAMELAUNCHER {

struct GameQueueEntry {
  std::string message;
  int endedProcess = 0;  // not 0: no message, the game's process of this id ended
};

class GameMessageQueue {
 public:
  static constexpr std::size_t kMaxMessages = 1024;
  static constexpr std::size_t kMaxBytes = 256 * 1024;

  // wake: asks the UI thread to drain; false when the request was not delivered. limit: tests
  // shorten it.
  explicit GameMessageQueue(std::function<bool()> wake, InboxLoad limit = InboxLoad{kMaxMessages, kMaxBytes});
  GameMessageQueue(const GameMessageQueue&) = delete;
  GameMessageQueue& operator=(const GameMessageQueue&) = delete;

  void Push(std::string message);
  void PushGameEnded(int processId);
  // Moves the oldest entry into out; false when the queue is empty, which ends the drain.
  bool TakeFront(GameQueueEntry& out);
  // The drain stops with entries left: asks for another wake-up, behind what waits for the UI
  // thread already, and lets a waiting Push go on when there is room.
  void ContinueLater();
  // The link to the game is about to end, and its reader is joined: a Push waiting now goes on.
  void LetReaderPass();
  // The run ends: what waits is dropped, later entries are refused and a waiting Push returns.
  void Close();
  // Entries are queued and no wake-up is on its way to drain them.
  bool Stranded() { return inbox_.Stranded(); }

 private:
  void Add(GameQueueEntry entry, std::size_t bytes);

  const std::function<bool()> wake_;
  BoundedInbox<GameQueueEntry> inbox_;
};

}  // namespace GAMELAUNCHER
