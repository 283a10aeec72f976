// The event log: one JSON line per event of every link, written (one write) before the lobby acts
// on the event, so a client that has seen the lobby's answer finds the line. Safe from every
// thread.
//
// {"seq":4,"time":"2026-12-14T09:41:07.312Z","link":1,"event":"message","text":"{\"cmd\":\"game_exit\"}"}
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "posix/unique_fd.h"

namespace qqlobby {

class EventLog {
 public:
  // Appends to the file, created when missing; the error when it cannot be opened. Without a
  // file nothing is written.
  std::string Open(const std::string& path);

  // Writes the event's line: seq, time, link and event, then the members given.
  void Write(std::uint64_t link, const std::string& event, const nlohmann::json& members = nlohmann::json::object());

 private:
  std::mutex mutex_;
  posix::UniqueFd file_;
  std::uint64_t sequence_ = 0;
};

}  // namespace qqlobby
