// The crash server's service: clients of our user register their entries; when one crashes, its
// dump is written and the client told the id.
//
// Thread rules: Start runs the service on a thread of its own; Stop (and the destructor) wakes it
// and joins it. A crash is served on that thread from start to answer, one at a time.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "posix/unique_fd.h"
#include "report/crash/crash_wire.h"
#include "report/crash/custom_info_entry.h"

namespace crash_watcher {

class CrashServer {
 public:
  // Clients past this many are turned away at once.
  static constexpr std::size_t kMaxClients = 256;

  CrashServer(posix::UniqueFd listener, std::string dumpFolder);
  ~CrashServer();
  CrashServer(const CrashServer&) = delete;
  CrashServer& operator=(const CrashServer&) = delete;

  bool Start();
  void Stop();

 private:
  struct Client {
    posix::UniqueFd socket;
    pid_t processId = 0;
    std::unique_ptr<GAMELAUNCHER::CustomInfoEntries> entries;  // after it registered
  };

  void Run();
  void Accept();
  // False when the client is to be dropped.
  bool Serve(Client& client);
  bool ServeCrash(Client& client, const GAMELAUNCHER::crash_wire::CrashMessage& crash);

  posix::UniqueFd listener_;
  posix::UniqueFd wake_;  // an eventfd: Stop makes it readable
  std::string dumpFolder_;
  std::vector<Client> clients_;
  std::thread thread_;
};

}  // namespace crash_watcher
