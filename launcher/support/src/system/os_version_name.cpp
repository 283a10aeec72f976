/*
 * Names the running Windows by an id from ClassifyOsVersion. The file version of kernel32.dll, or
 * else kernelbase.dll, is preferred over GetVersionExW. NameOfId turns the id into a short name,
 * and GetOsDescription joins that name with the bit text. GetOsNameA keeps its own table of
 * versions.
 */
#include "support/system/os_version_name.h"

#include "internal/os_version_query.h"
#include "support/files/file_version_info.h"
#include "support/kept.h"
#include "support/system/native_architecture.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kNoVersion = 22;

std::wstring NameOfId(int id) {
  switch (id) {
    case 0:
      return L"Win2000Pre";
    case 1:
      return L"WinXP";
    case 2:
      return L"WinSer2003";
    case 3:
      return L"WinVista";
    case 4:
      return L"Win7";
    case 5:
      return L"Win8";
    case 6:
      return L"Win8.1";
    case 7:
      return L"Win10";
    case 21:
      return L"Win11";
    case 22:
      return L"WinLast";
    default:
      return L"WinUnknown";
  }
}

}  // namespace

// Version 10.0.19045 gives 7 (Win10) and 10.0.22621 gives 21 (Win11). Version 6.3 gives 6
// (Win8.1). Majors 7 to 9, and any above 11, give kNoVersion; anything below 5 gives 0.
int ClassifyOsVersion(unsigned major, int minor, unsigned build) {
  if (major == 11) return 21;
  if (major == 10) return build < 22000 ? 7 : 21;
  if (major > 6) return kNoVersion;
  if (major == 6) return minor <= 0 ? 3 : minor == 1 ? 4 : minor == 2 ? 5 : 6;
  if (major == 5) return minor <= 0 ? 0 : minor == 1 ? 1 : 2;
  return 0;
}

int GetOsVersionId() {
  VS_FIXEDFILEINFO fixed{};
  // Major and minor come from the high and low words of dwFileVersionMS, and the build from the
  // high word of dwFileVersionLS.
  if (GetModuleFixedVersion(L"kernel32.dll", &fixed) || GetModuleFixedVersion(L"kernelbase.dll", &fixed)) {
    return ClassifyOsVersion(HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS),
                             HIWORD(fixed.dwFileVersionLS));
  }
  OSVERSIONINFOW basic{};
  basic.dwOSVersionInfoSize = sizeof basic;
  // With no version source at all, the id is kNoVersion.
  if (!GetVersionExW(&basic)) return kNoVersion;
  return ClassifyOsVersion(basic.dwMajorVersion, static_cast<int>(basic.dwMinorVersion), basic.dwBuildNumber);
}

std::wstring GetOsVersionName() { return NameOfId(GetOsVersionId()); }

std::wstring GetOsDescription() {
  static Kept<std::wstring> kept;
  const std::wstring description = kept.Get(
      [] {
        std::wstring name = GetOsVersionName();
        std::wstring bits = GetNativeBitsText();
        return name.empty() || bits.empty() ? std::wstring() : name + L"_" + bits;
      },
      KeepNonEmpty{});
  // An empty description falls back to the text "Windows".
  return description.empty() ? L"Windows" : description;
}

void GetOsNameA(std::string& out) {
  OSVERSIONINFOEXW info{};
  bool extended = false;
  if (!QueryOsVersion(info, extended)) return;
  static const struct {
    DWORD major;
    DWORD minor;
    const char* name;
  } kNames[] = {{5, 0, "Windows 2000"},  {5, 1, "Windows XP"}, {5, 2, "Windows 2003"},
                {6, 0, "windows vista"}, {6, 1, "windows 7"},  {6, 2, "windows 10"}};
  for (const auto& entry : kNames) {
    // A failed query or an unlisted version leaves out as it was. Version 6.2 gives "windows 10".
    if (info.dwMajorVersion == entry.major && info.dwMinorVersion == entry.minor) out = entry.name;
  }
}

}  // namespace GAMELAUNCHER
