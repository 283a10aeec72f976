/*
 * Fills SYSTEM_INFO from uname and sysconf, letting DV_WIN32_PROCESSOR_ARCHITECTURE and
 * DV_WIN32_PROCESSORS override the architecture and processor count. GetNativeSystemInfo gives the
 * same answer as GetSystemInfo.
 */
#include "win32/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

WORD ArchitectureOf(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return PROCESSOR_ARCHITECTURE_AMD64;
  if (machine == "aarch64" || machine == "arm64") return PROCESSOR_ARCHITECTURE_ARM64;
  if (machine == "ia64") return PROCESSOR_ARCHITECTURE_IA64;
  if (machine == "x86") return PROCESSOR_ARCHITECTURE_INTEL;
  // Matches any four-character "i?86" name, such as i386 or i686.
  if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) return PROCESSOR_ARCHITECTURE_INTEL;
  // Any other name starting with "arm", such as armv7l, is 32-bit ARM; "arm64" was already caught
  // above.
  if (machine.compare(0, 3, "arm") == 0) return PROCESSOR_ARCHITECTURE_ARM;
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

WORD Architecture() {
  if (const char* named = std::getenv("DV_WIN32_PROCESSOR_ARCHITECTURE"); named && *named) {
    WORD architecture = ArchitectureOf(named);
    // An override that names no known architecture falls back to uname rather than reporting
    // unknown.
    if (architecture != PROCESSOR_ARCHITECTURE_UNKNOWN) return architecture;
  }
  utsname name{};
  return uname(&name) == 0 ? ArchitectureOf(name.machine) : PROCESSOR_ARCHITECTURE_UNKNOWN;
}

DWORD ProcessorCount() {
  if (const char* given = std::getenv("DV_WIN32_PROCESSORS"); given && *given) {
    char* end = nullptr;
    unsigned long count = std::strtoul(given, &end, 10);
    // The override must parse to the end and lie in 1 to 1024; "8x" or "0" fall back to sysconf.
    if (*end == '\0' && count >= 1 && count <= 1024) return static_cast<DWORD>(count);
  }
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  return processors > 0 ? static_cast<DWORD>(processors) : 1;
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO systemInfo) {
  if (!systemInfo) return;
  std::memset(systemInfo, 0, sizeof *systemInfo);
  systemInfo->wProcessorArchitecture = Architecture();
  long pageSize = sysconf(_SC_PAGESIZE);
  systemInfo->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
  systemInfo->dwNumberOfProcessors = ProcessorCount();
  // One mask bit per processor up to 64: 6 processors give 0x3F, while 64 or more set every bit
  // instead of shifting by 64.
  DWORD counted = systemInfo->dwNumberOfProcessors < 64 ? systemInfo->dwNumberOfProcessors : 64;
  systemInfo->dwActiveProcessorMask = counted == 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << counted) - 1;
  // Allocation granularity is fixed at 64 KiB whatever the page size.
  systemInfo->dwAllocationGranularity = 65536;
}

void GetNativeSystemInfo(LPSYSTEM_INFO systemInfo) { GetSystemInfo(systemInfo); }
