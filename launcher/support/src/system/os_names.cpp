/*
 * Thin entry points over the OS flag, name and architecture helpers. They return names as UTF-8 or
 * wide text, or a "name_bits" description.
 */
#include "support/system/os_names.h"

#include "support/system/native_architecture.h"
#include "support/system/os_flag_names.h"
#include "support/system/os_version_flag.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

int GetOsFlags() { return GetOsVersionFlag(); }

std::string GetOsNames(int flags) { return WideToUtf8(OsFlagsToNames(flags)); }

std::wstring GetOsNameW(int flags, const wchar_t* suffix) { return GetOsNameWithSuffix(flags, suffix); }

std::wstring GetOsNameText(int flags, const wchar_t* suffix) { return GetOsNameWithSuffix(flags, suffix); }

std::wstring GetOsBitsText() {
  int architecture = GetNativeArchitecture();
  // Only x64 and IA64 give "64"; ARM64 gives "32" here.
  return architecture == kArchitectureX64 || architecture == kArchitectureIa64 ? L"64" : L"32";
}

// A Windows 7 flag on an x64 machine gives "Win7_64".
std::wstring GetOsDescriptionText() { return OsFlagsToNames(GetOsFlags()) + L"_" + GetOsBitsText(); }

}  // namespace GAMELAUNCHER
