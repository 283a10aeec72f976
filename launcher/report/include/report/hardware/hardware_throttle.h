// How often the hardware report runs: at most once in 30 days per installation, counted from the
// last report the collection service acknowledged. The state is two keys of section "General" of
// hardConfig.ini in the work folder, a file the launcher's other settings share.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// Seconds past the last acknowledged report after which the next one is due.
constexpr std::int64_t kHardwareReportIntervalSeconds = 30 * 24 * 3600;

// The file of the throttle state in the work folder (which ends with a separator).
std::wstring HardwareConfigPath(const std::wstring& workDir);

// True without the file, with "hardware_trycount" below 1 or "last_hardware_tick" 0 or below (each
// read as the C library reads the leading digits of a text), and once at least the interval has
// passed since the tick. now: seconds since 1970-01-01 UTC.
bool HardwareReportDue(const std::wstring& configPath, std::int64_t now);

// Writes "hardware_trycount" = "1", then "last_hardware_tick" = now, creating the file when it is
// missing.
void RecordHardwareReport(const std::wstring& configPath, std::int64_t now);

}  // namespace GAMELAUNCHER
