// Win32_OperatingSystem: the system's name from os-release, and the version, architecture and
// user that the rest of the stand-in reports.
#include <string>

#include "internal/files/device_files.h"
#include "internal/system/reported_version.h"
#include "internal/text/utf.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"
#include "win32/system_info.h"
#include "win32/system_names.h"

namespace win32_impl {
namespace {

// A shell-style value: double quotes with backslash escapes, single quotes as they are, or bare.
std::string Unquote(const std::string& value) {
  // Single quotes are taken literally. In a double-quoted value each backslash is dropped before
  // the next character, so "a\"b" gives a"b, but a backslash just before the closing quote is
  // kept.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') return value.substr(1, value.size() - 2);
  // Values shorter than two characters or not wrapped in matching quotes are returned unchanged.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string text;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

std::string OsReleaseValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines) {
    // Only the first line beginning with the key and '=' counts, and the '=' stops a longer key
    // sharing the prefix from matching.
    if (line.compare(0, key.size() + 1, key + "=") == 0) return Unquote(line.substr(key.size() + 1));
  }
  return "";
}

std::string Caption() {
  std::vector<std::string> lines = ReadLines(OsReleaseFile());
  std::string pretty = OsReleaseValue(lines, "PRETTY_NAME");
  // PRETTY_NAME wins, and NAME is the fallback when PRETTY_NAME is missing or empty.
  return pretty.empty() ? OsReleaseValue(lines, "NAME") : pretty;
}

std::string Architecture() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  // Architectures not listed give an empty OSArchitecture.
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
    case PROCESSOR_ARCHITECTURE_ARM64:
    case PROCESSOR_ARCHITECTURE_IA64:
      return "64-bit";
    case PROCESSOR_ARCHITECTURE_INTEL:
    case PROCESSOR_ARCHITECTURE_ARM:
      return "32-bit";
    default:
      return "";
  }
}

std::string UserName() {
  wchar_t name[256];
  DWORD size = 256;
  // A failed lookup, including a name too long for the 256-character buffer, leaves RegisteredUser
  // empty.
  return GetUserNameW(name, &size) ? ToUtf8(name) : "";
}

}  // namespace

std::vector<WmiObject> OperatingSystemObjects() {
  ReportedVersion version = ReadReportedVersion();
  std::string build = std::to_string(version.build);
  // Returns a single object; Version joins major, minor and build, so 10, 0, 1234 gives
  // "10.0.1234", while the install date and serial stay empty.
  return {{
      TextProperty(L"Caption", Caption()),
      TextProperty(L"BuildNumber", build),
      TextProperty(L"Version", std::to_string(version.major) + "." + std::to_string(version.minor) + "." + build),
      DateProperty(L"InstallDate", ""),
      TextProperty(L"OSArchitecture", Architecture()),
      TextProperty(L"RegisteredUser", UserName()),
      TextProperty(L"SerialNumber", ""),
  }};
}

}  // namespace win32_impl
