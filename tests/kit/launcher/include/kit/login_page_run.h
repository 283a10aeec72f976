// A whole run of a login-page channel: the browser host stand-in's record lines, the services'
// requests of a path, and whether the launcher came back to its login page after the game and
// that second page gave up (its login refused) and ended its loop.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/channel_run.h"
#include "kit/wait.h"

namespace kit {

// The record lines whose member has the value.
inline std::vector<nlohmann::json> HostLinesWhere(const ChannelRun& run, const std::string& member,
                                                  const std::string& value) {
  std::vector<nlohmann::json> found;
  for (const std::string& text : run.installation.BrowserHostCalls()) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_object() && line.value(member, "") == value) found.push_back(line);
  }
  return found;
}

inline std::vector<ServicesRequest> RequestsTo(const ChannelRun& run, const std::string& path) {
  return run.installation.services().requestsTo(path);
}

inline bool RestartedAndClosed(const ChannelRun& run) {
  return WaitUntil(
      [&] {
        const auto pages = HostLinesWhere(run, "call", "OpenLoginPage");
        if (pages.size() < 2) return false;
        const int second = pages[1].value("pid", 0);
        for (const nlohmann::json& line : HostLinesWhere(run, "event", "LoopEnded")) {
          if (line.value("pid", 0) == second) return true;
        }
        return false;
      },
      std::chrono::seconds(120));
}

}  // namespace kit
