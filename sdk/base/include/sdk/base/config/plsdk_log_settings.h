// How the SDK logs: which levels, an optional rotating file, and whether a background thread
// writes the lines. Read from the "logging" object of the configuration.
#pragma once

#include <string>
#include <vector>

#include "sdk/base/settings/plsdk_settings.h"

namespace PelmorSDKPC {

struct PLSDKLogSettings {
  std::vector<int> levels{1, 2, 3};
  std::string file_path;
  int max_file_size = Settings::Log::kMaxFileSize;
  int max_files = Settings::Log::kMaxFiles;
  bool async = Settings::Log::kAsync;
};

}  // namespace PelmorSDKPC
