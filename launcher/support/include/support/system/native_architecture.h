// The processor architecture of the machine, asked once.
#pragma once

#include <string>

namespace GAMELAUNCHER {

enum NativeArchitecture : int {
  kArchitectureX86 = 0,
  kArchitectureX64 = 1,
  kArchitectureIa64 = 2,
  kArchitectureArm64 = 3,
  kArchitectureOther = 4,
};

// The native architecture as one of the codes above.
int GetNativeArchitecture();
// "64" for IA64, AMD64 and ARM64, else "32".
std::wstring GetNativeBitsText();

}  // namespace GAMELAUNCHER
