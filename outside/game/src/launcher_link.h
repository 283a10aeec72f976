// The game's end of the link to playhost.dll: texts from the launcher come framed as
// "<byte count>\n<bytes>", messages to it go as one line each.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "posix/unique_fd.h"

namespace demo_game {

class LauncherLink {
 public:
  explicit LauncherLink(posix::UniqueFd fd) : fd_(std::move(fd)) {}

  // The next framed text; nothing once the link has ended or was shut down.
  std::optional<std::string> Receive();
  bool Send(const std::string& line);
  // Wakes a Receive waiting on another thread.
  void Shutdown();

 private:
  bool ReadByte(char* c);

  posix::UniqueFd fd_;
  std::mutex sending_;
};

}  // namespace demo_game
