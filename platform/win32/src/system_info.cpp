/*
 * Fills SYSTEM_INFO from uname and sysconf alone, with no override variables: architecture from
 * the machine name, page size defaulting to 4096, at least one processor, and a mask of one bit
 * per processor.
 */
#include "win32/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

WORD ArchitectureOf(const std::string& machine) {
  // Only "x86_64" maps to AMD64 here; "amd64" and "x86" report unknown.
  if (machine == "x86_64") return PROCESSOR_ARCHITECTURE_AMD64;
  if (machine == "aarch64" || machine == "arm64") return PROCESSOR_ARCHITECTURE_ARM64;
  if (machine == "ia64") return PROCESSOR_ARCHITECTURE_IA64;
  // Matches any four-character "i?86" name, such as i386 or i686.
  if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) return PROCESSOR_ARCHITECTURE_INTEL;
  if (machine.compare(0, 3, "arm") == 0) return PROCESSOR_ARCHITECTURE_ARM;
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO systemInfo) {
  if (!systemInfo) return;
  std::memset(systemInfo, 0, sizeof *systemInfo);
  utsname name{};
  systemInfo->wProcessorArchitecture =
      uname(&name) == 0 ? ArchitectureOf(name.machine) : PROCESSOR_ARCHITECTURE_UNKNOWN;
  long pageSize = sysconf(_SC_PAGESIZE);
  systemInfo->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // A failed or zero sysconf answer still reports one processor.
  systemInfo->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
  DWORD counted = systemInfo->dwNumberOfProcessors < 64 ? systemInfo->dwNumberOfProcessors : 64;
  // 6 processors give 0x3F; 64 or more set every bit rather than shifting by 64.
  systemInfo->dwActiveProcessorMask = counted == 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << counted) - 1;
  systemInfo->dwAllocationGranularity = 65536;
}

void GetNativeSystemInfo(LPSYSTEM_INFO systemInfo) { GetSystemInfo(systemInfo); }
