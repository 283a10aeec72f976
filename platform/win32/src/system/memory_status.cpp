/*
 * Implements GlobalMemoryStatusEx. Physical memory and swap figures come from DV_WIN32_MEMORY when
 * it is set and valid, and from /proc/meminfo otherwise. The virtual address space is a fixed
 * user-space size, less the process's own VmSize. Memory load is derived from the share of
 * physical memory still available.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "win32/error.h"
#include "win32/system_info.h"

namespace {

constexpr DWORDLONG kMiB = 1024 * 1024;
// The user part of a 64-bit address space (47 bits, less the guard page Windows keeps too).
constexpr DWORDLONG kAddressSpace = 0x7FFFFFFE0000ULL;

// All figures are in bytes and default to zero; a zero total means no figures were found.
struct MemoryFigures {
  DWORDLONG total = 0;
  DWORDLONG available = 0;
  DWORDLONG swapTotal = 0;
  DWORDLONG swapFree = 0;
};

// "Name:   value kB" lines of /proc/meminfo.
MemoryFigures ReadMeminfo() {
  MemoryFigures figures;
  std::ifstream in("/proc/meminfo");
  std::string name;
  unsigned long long kib = 0;
  std::string unit;
  // Each line is read as a name token and a number; getline then consumes the rest of the line,
  // such as " kB".
  while (in >> name >> kib) {
    std::getline(in, unit);
    DWORDLONG bytes = static_cast<DWORDLONG>(kib) * 1024;
    if (name == "MemTotal:") figures.total = bytes;
    if (name == "MemAvailable:") figures.available = bytes;
    if (name == "SwapTotal:") figures.swapTotal = bytes;
    if (name == "SwapFree:") figures.swapFree = bytes;
  }
  return figures;
}

// Reads "total[,available]" in MiB. "8192,2048" gives a total of 8 GiB with 2 GiB available, and
// "8192" alone makes available equal to total. Trailing text, a zero total, or available above
// total rejects the override, and /proc/meminfo is used instead.
bool ReadOverride(MemoryFigures& figures) {
  const char* text = std::getenv("DV_WIN32_MEMORY");
  if (!text || !*text) return false;
  unsigned long long total = 0, available = 0;
  int used = 0;
  if (std::sscanf(text, "%llu%n", &total, &used) != 1) return false;
  if (text[used] == ',') {
    int more = 0;
    if (std::sscanf(text + used + 1, "%llu%n", &available, &more) != 1) return false;
    used += 1 + more;
  } else {
    available = total;
  }
  if (text[used] != '\0' || total == 0 || available > total) return false;
  // Swap figures are reset to zero, so an override reports no swap.
  figures = MemoryFigures{};
  figures.total = total * kMiB;
  figures.available = available * kMiB;
  return true;
}

// The process's own mapped size (VmSize in /proc/self/status).
DWORDLONG UsedAddressSpace() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    unsigned long long kib = 0;
    // Returns 0 when no VmSize line is found, which reports the whole space as available.
    if (std::sscanf(line.c_str(), "VmSize: %llu kB", &kib) == 1) return static_cast<DWORDLONG>(kib) * 1024;
  }
  return 0;
}

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer) {
  // dwLength must equal the record size exactly; any other value is rejected before anything is
  // written.
  if (!buffer || buffer->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MemoryFigures figures;
  if (!ReadOverride(figures)) figures = ReadMeminfo();
  if (figures.total == 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // The clamp keeps memory load within 0 to 100 for figures from /proc/meminfo too.
  if (figures.available > figures.total) figures.available = figures.total;
  std::memset(buffer, 0, sizeof *buffer);
  buffer->dwLength = sizeof *buffer;
  // For a total of 8 GiB with 2 GiB available: 2 * 100 / 8 = 25, so the load is 75. Integer
  // division rounds the load up.
  buffer->dwMemoryLoad = static_cast<DWORD>(100 - figures.available * 100 / figures.total);
  buffer->ullTotalPhys = figures.total;
  buffer->ullAvailPhys = figures.available;
  // The page file figures count physical memory plus swap.
  buffer->ullTotalPageFile = figures.total + figures.swapTotal;
  buffer->ullAvailPageFile = figures.available + figures.swapFree;
  DWORDLONG used = UsedAddressSpace();
  buffer->ullTotalVirtual = kAddressSpace;
  // Clamped at zero when the mapped size reaches the whole space.
  buffer->ullAvailVirtual = used < kAddressSpace ? kAddressSpace - used : 0;
  return TRUE;
}
