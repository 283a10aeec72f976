/*
 * Maps the machine's native processor architecture to the launcher's architecture constants and to
 * "64" or "32" text. GetNativeSystemInfo reports the native architecture even to a 32-bit process
 * on 64-bit Windows.
 */
#include "support/system/native_architecture.h"

#include "support/kept.h"
#include "windows.h"

namespace GAMELAUNCHER {

int GetNativeArchitecture() {
  static Kept<WORD> kept;
  const WORD architecture = kept.Get([] {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture;
  });
  switch (architecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
      return kArchitectureX86;
    case PROCESSOR_ARCHITECTURE_AMD64:
      return kArchitectureX64;
    case PROCESSOR_ARCHITECTURE_IA64:
      return kArchitectureIa64;
    case PROCESSOR_ARCHITECTURE_ARM64:
      return kArchitectureArm64;
    default:
      return kArchitectureOther;
  }
}

std::wstring GetNativeBitsText() {
  int architecture = GetNativeArchitecture();
  // x64, IA64 and ARM64 count as 64-bit; every other value gives "32".
  return architecture == kArchitectureX64 || architecture == kArchitectureIa64 || architecture == kArchitectureArm64
             ? L"64"
             : L"32";
}

}  // namespace GAMELAUNCHER
