// The game's messages on their way to the UI thread, oldest first. A producer appends and, unless a
// wake-up is already pending, asks the UI thread to drain; the drain takes the messages one by one
// with the lock held only to take each, so a long command never blocks the producers.
//
// A wake-up is pending from a successful request until the drain finds the queue empty. A request
// that fails (the window's queue full, the window gone) leaves none pending, so the next message
// asks again; the UI thread's retry timer drains what a failed request left behind when no next
// message comes (Stranded). One request per drain also keeps a burst of messages from filling the
// window's queue.
//
// Threads: Push from any thread; TakeFront on the UI thread. wake runs on the pushing thread with
// no lock held.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace GAMELAUNCHER {

class GameMessageQueue {
 public:
  // wake: asks the UI thread to drain; false when the request was not delivered.
  explicit GameMessageQueue(std::function<bool()> wake);
  GameMessageQueue(const GameMessageQueue&) = delete;
  GameMessageQueue& operator=(const GameMessageQueue&) = delete;

  void Push(std::string message);
  // Moves the oldest message into out; false when the queue is empty, which ends the drain.
  bool TakeFront(std::string& out);
  // Messages are queued and no wake-up is on its way to drain them.
  bool Stranded();

 private:
  const std::function<bool()> wake_;
  std::mutex mutex_;
  std::deque<std::string> messages_;
  bool wakePending_ = false;
};

}  // namespace GAMELAUNCHER
