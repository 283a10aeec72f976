// The lobby: listens on 127.0.0.1 and gives each client a link of its own. Its accepting thread
// also looks at the script every little while, so that a new version's load steps reach the open
// links without waiting for a client. Stop ends every link and joins every thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "event_log.h"
#include "link.h"
#include "posix/unique_fd.h"
#include "script_file.h"

namespace qqlobby {

class LobbyServer {
 public:
  LobbyServer(ScriptFile& script, EventLog& log, size_t maxMessage);
  ~LobbyServer();
  LobbyServer(const LobbyServer&) = delete;
  LobbyServer& operator=(const LobbyServer&) = delete;

  // Listens on 127.0.0.1:port (0: any free port); the error when it cannot.
  std::string Listen(int port);
  int port() const { return port_; }
  void Start();
  void Stop();

 private:
  // The script in force; a version read for the first time hands its load steps to every link.
  std::shared_ptr<const Script> CurrentScript();
  void Accept();
  void ReapFinished();

  ScriptFile& script_;
  const LinkServices services_;
  posix::UniqueFd listener_;
  int port_ = -1;
  std::uint64_t lastLinkId_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::unique_ptr<Link>> links_;
  std::thread acceptor_;
};

}  // namespace qqlobby
