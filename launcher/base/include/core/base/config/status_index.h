// Indices into the launcher's status texts, as GameConfig::status holds them: those the update
// runs send.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

enum StatusIndex : std::uint16_t {
  kStatusInitializing = 0,
  kStatusChecking = 1,
  kStatusCheckFailure = 2,
  kStatusCheckSuccess = 3,
  kStatusDownloading = 4,
  kStatusPaused = 5,
  kStatusDownloadFailure = 6,
  kStatusHashNotPassed = 8,
  kStatusInstalling = 9,
  kStatusInstalled = 10,
  kStatusInstallFailure = 11,
};

}  // namespace GAMELAUNCHER
