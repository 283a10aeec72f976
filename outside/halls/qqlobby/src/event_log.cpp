/*
 * Appends the lobby's events to one file as JSON lines. Each line gets a sequence number and a UTC
 * time with milliseconds, and is written whole under a mutex, so lines from different threads do
 * not mix.
 */
#include "event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>

namespace qqlobby {
namespace {

std::string TimeNowUtc() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds come from the same time point: 1700000000123 ms gives 123, printed as
  // ".123Z".
  const long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  std::snprintf(text + length, sizeof text - length, ".%03ldZ", millis);
  return text;
}

}  // namespace

std::string EventLog::Open(const std::string& path) {
  file_.reset(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  // An empty text means success. When the file is not open, Write still advances seq but writes
  // nothing.
  return file_ ? "" : "cannot open " + path + ": " + std::strerror(errno);
}

void EventLog::Write(std::uint64_t link, const std::string& event, const nlohmann::json& members) {
  const std::string time = TimeNowUtc();
  std::lock_guard<std::mutex> lock(mutex_);
  // The time is read before the lock is taken, so between threads seq order and time order can
  // differ slightly.
  nlohmann::ordered_json line = {{"seq", ++sequence_}, {"time", time}, {"link", link}, {"event", event}};
  // Members given later replace fixed members of the same name, because they are assigned after
  // them.
  for (const auto& member : members.items()) line[member.key()] = member.value();
  if (!file_) return;
  // Header texts are not checked for UTF-8; a stray byte there reads as U+FFFD.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(file_.get(), text.data() + done, text.size() - done);
    // An interrupted write is retried, and a short write goes on from where it stopped.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      std::cerr << "qqlobby: cannot write the event log: " << std::strerror(errno) << "\n";
      return;
    }
    done += static_cast<size_t>(count);
  }
}

}  // namespace qqlobby
