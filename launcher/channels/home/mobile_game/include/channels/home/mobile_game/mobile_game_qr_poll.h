// One QR-code status poll: every interval a status query, until the account service confirms the
// code (the result is its reply), the limit passes (the result is the time-out reply) or the poll
// is stopped (no result). Each poll has its own stop token, so a new poll never revives a stopped
// one.
//
// Threads: the query and the result run on the poll's owned worker, with no lock held. Stop may be
// called from any thread; the destructor stops and joins (bounded), so it must not run on the
// poll's own worker.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

inline constexpr char kMobileGameQrTimeOutReply[] = R"({"status":1, "data":[], "desc":"time out!"})";

class MobileGameQrPoll {
 public:
  // One status query; it ends early once stop holds.
  using Query = std::function<std::string(const std::atomic<bool>& stop)>;
  using Result = std::function<void(const std::string& reply)>;

  MobileGameQrPoll(int limitSeconds, std::chrono::milliseconds interval, Query query, Result result);
  ~MobileGameQrPoll();
  MobileGameQrPoll(const MobileGameQrPoll&) = delete;
  MobileGameQrPoll& operator=(const MobileGameQrPoll&) = delete;

  // False when no thread could be made.
  bool Start();
  void Stop() { worker_.RequestStop(); }

 private:
  void Run();

  const int limitSeconds_;
  const std::chrono::milliseconds interval_;
  const Query query_;
  const Result result_;
  OwnedWorker worker_;
};

// True for a JSON object whose "status" is the integer 0.
bool IsMobileGameQrConfirmed(const std::string& reply);

}  // namespace GAMELAUNCHER
