// Waiting for a condition with a deadline instead of sleeping a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Polls the condition until it holds or the deadline passes; returns its last value.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10),
               std::chrono::milliseconds interval = std::chrono::milliseconds(5));

// The first of the records read that wanted takes, reading them again until one does or the
// deadline passes.
template <class Record>
std::optional<Record> WaitForFirst(const std::function<std::vector<Record>()>& read,
                                   const std::function<bool(const Record&)>& wanted, std::chrono::milliseconds deadline) {
  std::optional<Record> found;
  WaitUntil(
      [&] {
        for (const Record& record : read()) {
          if (!wanted(record)) continue;
          found = record;
          return true;
        }
        return false;
      },
      deadline);
  return found;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace kit
