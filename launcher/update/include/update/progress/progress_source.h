// What a progress handler reads from a running update: the update handlers provide it. Read from
// the handler's polling thread while the update's own threads change the values.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

class IProgressSource {
 public:
  virtual ~IProgressSource() = default;

  // 0 to 100.
  virtual int32_t GetPercent() const = 0;
  virtual int64_t GetDownloadedBytes() const = 0;
  // 0 or less while unknown.
  virtual int64_t GetTotalBytes() const = 0;
};

}  // namespace GAMELAUNCHER
