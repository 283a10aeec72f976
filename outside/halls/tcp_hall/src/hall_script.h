// The hall's script: rules of what to do on a link's events, read again whenever the file changes.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

namespace tcp_hall {

class HallScript {
 public:
  explicit HallScript(std::string path) : path_(std::move(path)) {}

  // Reads the file when it changed since the last read; "" or why it cannot be used. changed
  // tells whether a new version was taken.
  std::string Reload(bool* changed);
  // The steps of the first rule that takes the event ("connect", "load", or "message" with the
  // launcher's record); none when no rule takes it.
  std::optional<nlohmann::json> StepsFor(const std::string& on, const nlohmann::json& record = nullptr) const;

 private:
  std::string path_;
  nlohmann::json rules_ = nlohmann::json::array();
  struct timespec modified_ {};
  off_t size_ = -1;
};

}  // namespace tcp_hall
