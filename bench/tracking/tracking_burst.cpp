// A burst of events through the tracker manager, as a host tracks them: how many threads the
// process runs, how long trackEvent takes, and how soon after trackEvent returns each event is in
// the queue file (seen through inotify). The tracking service's URL and HOME come from run.sh.
//   tracking_burst EVENTS held|answering
// held: the service holds first_open, so every accepted event stays in the file.
// answering: the service answers; also how long until the file is empty.
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/config/plsdk_config.h"
#include "sdk/base/files/plsdk_atomic_file.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/tracking/manager/plsdk_tracker_manager.h"
#include "sdk/tracking/state/plsdk_tracking_files.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// The same id goes into the config and into the queue file's name, so the watcher follows the very
// file the manager writes for this app.
constexpr const char* kAppId = "id1234567";

// Each entry of /proc/self/task is one thread of the process; names starting with '.' (the "." and
// ".." entries) are skipped, and -1 means the directory could not be opened.
int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
  closedir(tasks);
  return count;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Records when each event first shows in the queue file.
class FileWatcher {
 public:
  // The folder is watched, not the file, so a file renamed into place (IN_MOVED_TO) is seen as
  // well as one written in place.
  FileWatcher(const std::string& folder, const std::string& path) : path_(path) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    thread_ = std::thread([this] { Run(); });
  }
  // stop_ is set and the thread joined before the descriptor is closed, so Run never polls a
  // closed fd; Run notices stop_ within its 10 ms poll timeout.
  ~FileWatcher() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::map<std::string, Clock::time_point> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  bool emptyAndSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return emptyAndSent_;
  }

 private:
  // Each wake drains every pending inotify event with non-blocking reads, then reads the file
  // once, so a burst of changes costs a single parse.
  void Run() {
    char buffer[4096];
    while (!stop_) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, 10) <= 0) continue;
      while (read(fd_, buffer, sizeof buffer) > 0) {
      }
      Read();
    }
  }
  // The time is taken before the read, so a name counts as seen at the change that woke the loop;
  // a missing or unparsable file is skipped, and emplace keeps only the first time each name
  // appears.
  void Read() {
    const auto now = Clock::now();
    const std::optional<std::string> text = PelmorSDKPC::readWholeFile(path_);
    if (!text) return;
    const Json file = Json::parse(*text, nullptr, false);
    if (!file.is_object() || !file.contains("queue")) return;
    const Json& queue = file["queue"];
    std::lock_guard<std::mutex> lock(mutex_);
    emptyAndSent_ = file.value("first_open_sent", false) && queue.empty();
    for (const Json& job : queue) {
      if (job.is_object()) seen_.emplace(job.value("event_name", std::string()), now);
    }
  }

  const std::string path_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, Clock::time_point> seen_;
  bool emptyAndSent_ = false;
  std::thread thread_;
};

// The busiest moment of the process, sampled every millisecond.
class ThreadSampler {
 public:
  // thread_ is the last member, so it starts only after stop_ and peak_ are initialised.
  ThreadSampler() : thread_([this] { Run(); }) {}
  ~ThreadSampler() {
    stop_ = true;
    thread_.join();
  }
  int peak() const { return peak_; }

 private:
  void Run() {
    while (!stop_) {
      // Only the sampler thread writes peak_, so the separate load and store lose no update.
      peak_ = std::max(peak_.load(), ThreadCount());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<int> peak_{0};
  std::thread thread_;
};

std::string EventName(int i) { return "burst_" + std::to_string(i); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tracking_burst EVENTS held|answering\n");
    return 2;
  }
  const int events = std::stoi(argv[1]);
  const bool answering = std::string(argv[2]) == "answering";
  PelmorSDKPC::PLSDKLogSettings quiet;
  quiet.levels = {PelmorSDKPC::PLSDKLogLevel::ERROR};
  quiet.async = false;
  PelmorSDKPC::PLSDKLogger::getInstance()->configure(quiet);
  PelmorSDKPC::PLSDKConfig config;
  config.appsflyer_dev_key = "Tk4mDevKey0123456789ab";
  config.appsflyer_app_id = kAppId;

  // The watcher starts before init, so the queue file writes made during init are seen too.
  const std::string folder = PelmorSDKPC::trackingDataDirectory();
  FileWatcher watcher(folder, PelmorSDKPC::trackingFilePath(folder, "appsflyer_queue_", kAppId));
  PelmorSDKPC::PLSDKTrackerManager& tracking = PelmorSDKPC::PLSDKTrackerManager::getInstance();
  tracking.init(config);
  // The sampler is not running yet, so only the watcher's thread is subtracted.
  const int before = ThreadCount() - 1;  // the watcher is the bench's

  std::vector<Clock::time_point> returned(static_cast<size_t>(events));
  std::vector<double> callMs;
  int peak = 0;
  Clock::duration burst{};
  {
    ThreadSampler sampler;
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
      const auto call = Clock::now();
      tracking.trackEvent(EventName(i), {{"i", i}});
      returned[static_cast<size_t>(i)] = Clock::now();
      callMs.push_back(Ms(returned[static_cast<size_t>(i)] - call));
    }
    burst = Clock::now() - start;
    // Until the events stop coming into the file (at most 60 s).
    size_t lastCount = 0;
    auto lastChange = Clock::now();
    // Waits until no new event name has appeared for 2 s, or 60 s have passed since the burst
    // began; in held mode it also stops once every event has been seen.
    while (Clock::now() - lastChange < std::chrono::seconds(2) && Clock::now() - start < std::chrono::seconds(60)) {
      const size_t count = watcher.seen().size();
      if (count != lastCount) lastChange = Clock::now();
      lastCount = count;
      if (!answering && static_cast<int>(count) >= events) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Read inside the block, while the sampler still runs; its peak counts both helper threads.
    peak = sampler.peak() - 2;  // the watcher and the sampler
  }
  Clock::duration drained{};
  // Timed from the end of the settle loop until the watcher reads an empty queue with
  // first_open_sent true, or 120 s pass.
  if (answering) {
    const auto start = Clock::now();
    while (!watcher.emptyAndSent() && Clock::now() - start < std::chrono::seconds(120)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    drained = Clock::now() - start;
  }

  const std::map<std::string, Clock::time_point> seen = watcher.seen();
  std::vector<double> toFileMs;
  // Events never seen are left out of the percentiles. A write seen before trackEvent returned
  // gives a negative gap, which is clamped: seen at 5.0 ms and returned at 5.2 ms gives 0.
  for (int i = 0; i < events; ++i) {
    const auto found = seen.find(EventName(i));
    if (found == seen.end()) continue;
    toFileMs.push_back(std::max(0.0, Ms(found->second - returned[static_cast<size_t>(i)])));
  }
  // Shutdown is timed on its own, after every measurement has been taken.
  const auto shutdownStart = Clock::now();
  tracking.shutdown();
  std::printf("events %d (%s): burst %.1f ms; threads before %d, peak %d\n", events, argv[2], Ms(burst), before,
              peak);
  std::printf("trackEvent: median %.3f ms, p99 %.3f ms, max %.3f ms\n", Percentile(callMs, 0.5),
              Percentile(callMs, 0.99), Percentile(callMs, 1.0));
  std::printf("seen in the queue file: %zu of %d; after trackEvent returned: median %.1f ms, p90 %.1f ms, max %.1f ms\n",
              toFileMs.size(), events, Percentile(toFileMs, 0.5), Percentile(toFileMs, 0.9),
              Percentile(toFileMs, 1.0));
  if (answering) std::printf("queue file empty and first_open sent after the burst: %.0f ms\n", Ms(drained));
  std::printf("shutdown: %.1f ms\n", Ms(Clock::now() - shutdownStart));
  return 0;
}
