// The shell's URL handler replaced, for the world's lifetime, by a script that records each URL it
// is given, one a line. The handler runs apart from the caller: a marker URL opened after a case
// shows, once recorded, that whatever the case opened is in the record before it.
#pragma once

#include <string>

#include "kit/temp_world.h"

namespace GAMELAUNCHER {

class OpenedUrlLog {
 public:
  explicit OpenedUrlLog(kit::TempWorld& world);

  // Every URL recorded so far, each followed by a line end.
  std::string Text() const;
  // The URL has been recorded (within the deadline).
  bool WaitFor(const std::string& url) const;

 private:
  std::string path_;
};

}  // namespace GAMELAUNCHER
