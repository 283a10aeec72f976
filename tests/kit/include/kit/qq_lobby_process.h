// The Tencent lobby stand-in (outside/halls/qqlobby) as a real child process: started with a script
// in a folder of its own under a test's folder, its port told through a ready file, its event log
// read back and waited on with deadlines. The destructor stops it (SIGTERM; SIGKILL when it does
// not end in time).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/child_process.h"

namespace kit {

// One line of the lobby's event log; members an event does not have keep their defaults.
struct LobbyEvent {
  int seq = 0;
  std::string time;
  int link = 0;                                // the client connection, counted from 1
  std::string event;                           // upgrade, open, refused, message, sent, close, fault, dropped, end
  std::string method;                          // upgrade
  std::string path;                            // upgrade, open: the request target
  std::map<std::string, std::string> headers;  // upgrade: names in lower case
  std::string id;                              // open: the target after "/websocket/"
  std::string text;                            // message, sent: the text; a binary message's bytes
  bool binary = false;                         // message
  std::string by;                              // close: "client" or "lobby"
  int code = 0;                                // close, fault: the close code (0: a close frame without one)
  std::string reason;                          // close, fault, refused
  int status = 0;                              // refused: the HTTP status
};

class QqLobbyProcess {
 public:
  // script is the script's JSON text; folder the test's (a folder is made in it); extraArgs go on
  // the command line after the kit's own (--max-message 4096, say).
  QqLobbyProcess(const std::string& folder, const std::string& script, const std::vector<std::string>& extraArgs = {});
  ~QqLobbyProcess();
  QqLobbyProcess(const QqLobbyProcess&) = delete;
  QqLobbyProcess& operator=(const QqLobbyProcess&) = delete;

  static std::string ProgramPath();

  int port() const { return port_; }
  // "http://localhost:PORT/websocket/" + id, as the launcher builds it.
  std::string url(const std::string& id) const;
  // Every event logged so far, in order.
  std::vector<LobbyEvent> events() const;
  // The first logged event that wanted takes, waiting for it until the deadline.
  std::optional<LobbyEvent> WaitFor(const std::function<bool(const LobbyEvent&)>& wanted,
                                    std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
  // The first event of that name (and, when given, of that text).
  std::optional<LobbyEvent> WaitFor(const std::string& event, const std::optional<std::string>& text = std::nullopt,
                                    std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
  // Replaces the script; the program reads it at its next event, or within a moment when none
  // comes (the new version's load steps then go to every open link).
  void SetScript(const std::string& script);
  // The program's own folder: its script, event log and ready file.
  const std::string& folder() const { return folder_; }
  ChildProcess& process() { return *process_; }

  // Asks the program to stop (SIGTERM) and waits for it; its exit code, or nothing when it had to
  // be killed.
  std::optional<int> Stop();

 private:
  std::string folder_;
  std::optional<ChildProcess> process_;
  int port_ = -1;
};

// A script under which the lobby closes the link (code 1000) once the game's end reaches it, and
// sends loadSteps (an array of steps) to every open link as soon as it reads the script.
std::string LobbyScriptClosingOnGameExit(const nlohmann::json& loadSteps = nlohmann::json::array());

}  // namespace kit
