// What HttpDownloader tells its listener while a transfer runs, on the downloading thread.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

class DownloadListener {
 public:
  virtual ~DownloadListener() = default;
  // progress: the percentage mapped into the caller's range; forced: the periodic report (at
  // most every 500 ms) rather than a change of value.
  virtual void OnProgress(int progress, std::int64_t done, std::int64_t total, double speedBytesPerSecond,
                          const bool& forced) = 0;
  // Always kind 1, just before OnProgress; progress 0 while the total is not known.
  virtual void OnPercent(int progress, const int& kind) = 0;
  virtual void OnSpeed(const double& speedBytesPerSecond) = 0;
};

}  // namespace GAMELAUNCHER
