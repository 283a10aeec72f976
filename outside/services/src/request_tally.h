// How many requests each path has had since the program started, for replies held until a path
// has had its requests (a service whose answer comes only after the client went on to something
// else). Safe from every thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace services {

class RequestTally {
 public:
  // A request for the path (as sent, query not included) arrived; held replies look again.
  void Count(const std::string& path);
  // Waits until the path has had count requests (true), or the client hangs up or the connection
  // is ended here (false).
  bool WaitFor(const std::string& path, std::uint64_t count, int connection);

 private:
  std::uint64_t CountOf(const std::string& path);

  std::mutex mutex_;
  std::map<std::string, std::uint64_t> counts_;
  // The wake-up descriptors of the waits, each woken on every count; a wait removes its own
  // before closing it.
  std::set<int> waits_;
};

}  // namespace services
