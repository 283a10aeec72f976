// The game's messages on their way to the UI thread, oldest first, with the end of the game's
// process in its place among them. A producer appends and, unless a wake-up is already pending,
// asks the UI thread to drain; the drain takes the entries one by one with the lock held only to
// take each, so a long command never blocks the producers.
//
// A wake-up is pending from a successful request until the drain finds the queue empty. A request
// that fails (the window's queue full, the window gone) leaves none pending, so the next message
// asks again; the UI thread's retry timer drains what a failed request left behind when no next
// message comes (Stranded). One request per drain also keeps a burst of messages from filling the
// window's queue; a drain that stops after a batch asks again (ContinueLater).
//
// Threads: Push and PushGameEnded from any thread; the rest on the UI thread. wake runs with no
// lock held.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace GAMELAUNCHER {

struct GameQueueEntry {
  std::string message;
  int endedProcess = 0;  // not 0: no message, the game's process of this id ended
};

class GameMessageQueue {
 public:
  // wake: asks the UI thread to drain; false when the request was not delivered.
  explicit GameMessageQueue(std::function<bool()> wake);
  GameMessageQueue(const GameMessageQueue&) = delete;
  GameMessageQueue& operator=(const GameMessageQueue&) = delete;

  void Push(std::string message);
  void PushGameEnded(int processId);
  // Moves the oldest entry into out; false when the queue is empty, which ends the drain.
  bool TakeFront(GameQueueEntry& out);
  // The drain stops with entries left: asks for another wake-up, behind what waits for the UI
  // thread already.
  void ContinueLater();
  // The run ends: what waits is dropped and later entries are refused.
  void Close();
  // Entries are queued and no wake-up is on its way to drain them.
  bool Stranded();

 private:
  void Add(GameQueueEntry entry);
  void Wake();

  const std::function<bool()> wake_;
  std::mutex mutex_;
  std::deque<GameQueueEntry> entries_;
  bool wakePending_ = false;
  bool closed_ = false;
};

}  // namespace GAMELAUNCHER
