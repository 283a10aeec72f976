// A TCP hall stand-in (a folder of outside/halls made with dv_tcp_hall_stand_in) as a real child
// process: started with a script in a folder of its own under a test's folder, its port told
// through a ready file, its event log (one JSON record a line) read back and waited on with
// deadlines. The destructor stops it (SIGTERM; SIGKILL when it does not end in time).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/child_process.h"

namespace kit {

class TcpHallProcess {
 public:
  // Every TCP hall with a stand-in, by the name of its folder under outside/halls ("veltrove").
  static std::vector<std::string> Halls();
  // The hall's stand-in program; throws for a name that is none of Halls().
  static std::string Program(const std::string& hall);

  // script is the script's JSON text; folder the test's (a folder is made in it).
  TcpHallProcess(const std::string& program, const std::string& folder, const std::string& script);
  ~TcpHallProcess();
  TcpHallProcess(const TcpHallProcess&) = delete;
  TcpHallProcess& operator=(const TcpHallProcess&) = delete;

  int port() const { return port_; }
  // Every record logged so far, in order.
  std::vector<nlohmann::json> events() const;
  // The messages the launcher sent, deciphered: JSON objects where they are one, else their texts.
  std::vector<nlohmann::json> Received() const;
  // The first logged record that wanted takes, waiting for it until the deadline.
  std::optional<nlohmann::json> WaitFor(const std::function<bool(const nlohmann::json&)>& wanted,
                                        std::chrono::milliseconds deadline = std::chrono::seconds(60)) const;
  // The first message of the launcher so far whose JSON has every member of match; no wait.
  std::optional<nlohmann::json> FirstMessage(const nlohmann::json& match) const;
  // The same, waiting for it until the deadline. The wait runs no message loop: a sender on this
  // thread's loop needs FirstMessage under kit::PumpUntil instead.
  std::optional<nlohmann::json> WaitForMessage(const nlohmann::json& match,
                                               std::chrono::milliseconds deadline = std::chrono::seconds(60)) const;
  // Replaces the script; its "load" steps go to the open link.
  void SetScript(const std::string& script);

  std::optional<int> Stop();

 private:
  std::string folder_;
  std::optional<ChildProcess> process_;
  int port_ = -1;
};

}  // namespace kit
