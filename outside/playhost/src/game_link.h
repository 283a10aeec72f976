// One started game and the link to it: a Unix stream socket whose other end the game inherits as
// descriptor 3. Towards the game each text is framed as "<byte count>\n<bytes>" (the parameters
// first, then each posted event); from the game each message is one line.
//
// Threads: the object is made and destroyed on the caller's thread; its reader thread calls the
// message callback, with no lock held, until the destructor has joined it. The game's process is
// reaped by the reader when it ends while the link stands.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "posix/unique_fd.h"

namespace playhost {

using MessageCallback = void (*)(const char* text, void* context);

class GameLink {
 public:
  // Starts the game at exePath in its own folder and hands it the parameters. Null on failure.
  static std::unique_ptr<GameLink> Start(const std::string& exePath, const std::string& params,
                                         MessageCallback onMessage, void* context);
  // Ends the reader (joined) and closes the link; the game itself is left running.
  ~GameLink();
  GameLink(const GameLink&) = delete;
  GameLink& operator=(const GameLink&) = delete;

  pid_t pid() const { return pid_; }
  // Sends one framed text to the game; false when the link is broken.
  bool Send(const std::string& text);

 private:
  GameLink(posix::UniqueFd link, posix::UniqueFd wake, pid_t pid, MessageCallback onMessage, void* context);
  void Read();

  posix::UniqueFd link_;
  posix::UniqueFd process_;  // pidfd of the game; invalid when it cannot be watched
  posix::UniqueFd wake_;     // eventfd that ends the reader
  const pid_t pid_;
  const MessageCallback onMessage_;
  void* const context_;
  std::mutex sending_;  // keeps frames whole
  std::thread reader_;
};

}  // namespace playhost
