// The Windows version as found at process start, packed into one word:
// (platform id & 0xFF) << 24 | (major & 0xFF) << 16 | (minor & 0xFF) << 8 | 3 for a server
// (0 otherwise). Windows XP on NT is 0x02050100.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

struct OsVersionProbe {
  std::uint32_t packed = 0;  // 0 when no version could be had
  int platformId = -1;       // -1 when no version could be had

  // The record filled before the launcher's own code runs.
  static const OsVersionProbe& Get();
};

// 1 when the probed version is at least Windows XP on NT and the native architecture is AMD64 or
// IA64 (ARM64 counts as 0); else 0.
int IsWindows64Bit();
// Asks the version now: *platformId (-1 first) and *packed as above; 0 when both queries fail.
int QueryOsVersionPacked(int* platformId, int* packed);
// Asks the version now: the platform id in the low 32 bits (-1 on failure), the packed word in
// the high 32 bits, and the packed word in *packedOut when it is not null.
std::int64_t GetOsVersionPacked(int* packedOut);

}  // namespace GAMELAUNCHER
