// The SDK's log lines, caught through the logger's callback while the capture lives.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC {

class LogCapture {
 public:
  LogCapture() {
    PLSDKLogger::getInstance()->setLogCallback([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() { PLSDKLogger::getInstance()->setLogCallback(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // Whether any line holds the text.
  bool contains(const std::string& text) const {
    std::vector<std::string> all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace PelmorSDKPC
