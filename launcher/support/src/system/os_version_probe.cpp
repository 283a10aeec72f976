/*
 * Packs the OS platform, major version, minor version and a server mark into one 32-bit value. Get
 * returns a record held in a function-local Kept, first asked for during static initialisation;
 * IsWindows64Bit reads that record. The other two functions probe afresh.
 */
#include "support/system/os_version_probe.h"

#include "internal/os_version_query.h"
#include "support/kept.h"
#include "support/system/native_architecture.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::uint32_t kWindowsXpOnNt = 0x02050100;

OsVersionProbe Probe() {
  OsVersionProbe probe;
  OSVERSIONINFOEXW info{};
  bool extended = false;
  if (!QueryOsVersion(info, extended)) return probe;
  probe.platformId = static_cast<int>(info.dwPlatformId);
  std::uint32_t server = extended && info.wProductType == VER_NT_SERVER ? 3 : 0;
  // Each part is masked to one byte. NT 6.1 workstation packs to 0x02060100, and its server
  // edition to 0x02060103.
  probe.packed = (info.dwPlatformId & 0xFF) << 24 | (info.dwMajorVersion & 0xFF) << 16 |
                 (info.dwMinorVersion & 0xFF) << 8 | server;
  return probe;
}

// Filled during static initialisation, as the record's contract says.
[[maybe_unused]] const OsVersionProbe& kFilledAtStart = OsVersionProbe::Get();

}  // namespace

const OsVersionProbe& OsVersionProbe::Get() {
  static Kept<OsVersionProbe> kept;
  return *kept.GetKept(Probe);
}

int IsWindows64Bit() {
  // Any value below the packed NT 5.1 mark, including every non-NT platform, gives 0 without
  // asking for the architecture.
  if (OsVersionProbe::Get().packed < kWindowsXpOnNt) return 0;
  int architecture = GetNativeArchitecture();
  return architecture == kArchitectureX64 || architecture == kArchitectureIa64 ? 1 : 0;
}

int QueryOsVersionPacked(int* platformId, int* packed) {
  if (platformId) *platformId = -1;
  // Uses a fresh probe, not the record kept by Get.
  OsVersionProbe probe = Probe();
  if (probe.platformId == -1) return 0;
  if (platformId) *platformId = probe.platformId;
  if (packed) *packed = static_cast<int>(probe.packed);
  return 1;
}

std::int64_t GetOsVersionPacked(int* packedOut) {
  OsVersionProbe probe = Probe();
  if (packedOut) *packedOut = static_cast<int>(probe.packed);
  // The packed value fills the high 32 bits and the platform id the low 32 bits.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(probe.packed) << 32 |
                                   static_cast<std::uint32_t>(probe.platformId));
}

}  // namespace GAMELAUNCHER
