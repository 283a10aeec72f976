/*
 * Reads a reported OS version from DV_WIN32_OS_VERSION as major.minor.build with an optional
 * ",server"; any other text leaves the version default-constructed.
 */
#include "internal/system/reported_version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32_impl {

ReportedVersion ReadReportedVersion() {
  ReportedVersion version;
  const char* text = std::getenv("DV_WIN32_OS_VERSION");
  unsigned major = 0, minor = 0, build = 0;
  int used = 0;
  // %n is not counted in sscanf's result, so 3 means all three numbers were read and used marks
  // where the trailing text starts.
  if (!text || std::sscanf(text, "%u.%u.%u%n", &major, &minor, &build, &used) != 3) return version;
  const char* rest = text + used;
  if (*rest != '\0' && std::strcmp(rest, ",server") != 0) return version;
  version.major = major;
  version.minor = minor;
  version.build = build;
  version.server = *rest != '\0';
  return version;
}

}  // namespace win32_impl
