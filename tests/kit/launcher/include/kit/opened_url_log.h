// The shell's URL handler replaced, for the world's lifetime, by a script that records each URL it
// is given, one a line. Every URL starts a handler process of its own and those run in no set
// order: a URL opened first may be recorded last. So a check waits for the URLs it expects and
// compares the record without order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/temp_world.h"

namespace kit {

class OpenedUrlLog {
 public:
  explicit OpenedUrlLog(kit::TempWorld& world);

  // Every URL recorded so far, sorted.
  std::vector<std::string> Urls() const;
  // Each of the URLs has been recorded (within the deadline).
  bool WaitForAll(const std::vector<std::string>& urls) const;

  // A text of the game's and the address it should open; null: none.
  struct Case {
    const char* name;
    std::string params;
    const char* opens;
  };
  // Hands each case's text to open, then a marker address (markerBase and a number), and expects
  // exactly the cases' addresses and the markers to be opened. Waiting for the marker after each
  // case gives a handler the case started wrongly time to be recorded too.
  void ExpectOnlyTheirAddresses(const std::function<void(const std::string& params)>& open,
                                const std::vector<Case>& cases, const std::string& markerBase) const;

 private:
  std::string path_;
};

}  // namespace kit
