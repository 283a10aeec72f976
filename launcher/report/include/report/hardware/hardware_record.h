// The hardware report's record: what it posts to the collection service about the machine.
#pragma once

#include <string>

#include "core/base/config/report_context.h"
#include "report/sysinfo/hardware_records.h"

namespace GAMELAUNCHER {

// Everything the record tells about the machine: the collector's facts and the software facts
// read beside them. A fact that could not be read stays empty.
struct HardwareFacts {
  HardwareInfo hardware;
  std::wstring languageCode;
  std::wstring directXVersion;
  std::wstring browserFile;
  std::wstring browserVersion;
  std::wstring ieVersion;
};

// The body posted: a JSON array holding the one record, written compact with its members in byte
// order of their keys, then a line feed. The processor keys appear only with a processor, the
// video card keys only with a video controller and "display_resolution" only with a monitor.
std::string BuildHardwareBody(const HardwareFacts& facts, const ReportContext& texts);

}  // namespace GAMELAUNCHER
