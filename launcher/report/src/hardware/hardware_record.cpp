/*
 * Lays out the gathered machine facts and the report context texts as a one-element JSON array
 * under the hardware tag. Most texts are converted from wide strings to UTF-8 and URL-encoded.
 * Some, such as the CPU brand, the OS version and the video card name, are only converted.
 * Processor, video controller and display fields appear only when their lists are non-empty, and
 * each takes the first entry. Counts are written as JSON unsigned numbers.
 */
#include "report/hardware/hardware_record.h"

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

std::string Encoded(const std::wstring& text) { return UrlEncode(WideToUtf8(text)); }

// systemType 2 gives Notebook, 0 gives unknown, and any other value gives Desktop.
const char* PcType(std::int32_t systemType) {
  if (systemType == 2) return "Notebook";
  return systemType == 0 ? "unknown" : "Desktop";
}

Json::Value Count(std::size_t count) { return Json::Value(static_cast<Json::UInt>(count)); }

}  // namespace

std::string BuildHardwareBody(const HardwareFacts& facts, const ReportContext& texts) {
  const HardwareInfo& hardware = facts.hardware;
  Json::Value record(Json::objectValue);
  record["tag"] = "micro_client_hardware_info";
  record["business_id"] = "2";
  record["client_id"] = UrlEncode(texts.deviceId);
  record["account"] = UrlEncode(texts.spare);
  record["game_id"] = UrlEncode(texts.gameId);
  record["op_id"] = UrlEncode(texts.opId);
  record["version"] = texts.launcherVersion;
  record["manufacturer"] = Encoded(hardware.manufacturer);
  record["model"] = Encoded(hardware.model);
  record["pc_type"] = UrlEncode(PcType(hardware.systemType));
  record["touch_input"] = hardware.touchDevice ? 1 : 0;
  if (!hardware.processors.empty()) {
    const ProcessorInfo& processor = hardware.processors.front();
    record["cpu_vendor"] = Encoded(processor.manufacturer);
    record["cpu_brand"] = WideToUtf8(processor.name);
    // Example: a clock of 3.6 gives "3.60GHZ", which is then URL-encoded.
    record["clock_speed"] = UrlEncode(FormatA("%.2lfGHZ", processor.clockGhz));
    record["processor_logical"] = Count(static_cast<std::uint32_t>(processor.logicalProcessors));
    record["processor_physical"] = Count(static_cast<std::uint32_t>(processor.cores));
  }
  record["os_ver"] = WideToUtf8(hardware.os.caption) + "_" + WideToUtf8(hardware.os.version);
  if (!hardware.videoControllers.empty()) {
    const VideoControllerInfo& controller = hardware.videoControllers.front();
    record["video_card"] = WideToUtf8(controller.name);
    // Shifting by 20 turns bytes into whole megabytes; 4294967296 bytes gives "4096M".
    record["vram"] = UrlEncode(FormatA("%dM", static_cast<int>(controller.adapterRamBytes >> 20)));
  }
  record["video_card_count"] = Count(hardware.videoControllers.size());
  record["monitor_count"] = Count(hardware.monitors.size());
  if (!hardware.monitors.empty()) {
    // The first monitor's full rectangle gives the resolution; left 0, right 1920, top 0 and
    // bottom 1080 give "1920*1080".
    const RECT& largest = hardware.monitors.front().rcMonitor;
    record["display_resolution"] = FormatA("%d*%d", largest.right - largest.left, largest.bottom - largest.top);
  }
  // %I64d is the Microsoft size prefix for a 64-bit integer, and the value is cast to long long to
  // match it.
  record["ram"] = FormatA("%I64dGB", static_cast<long long>(hardware.totalMemoryGb));
  record["dx_ver"] = Encoded(facts.directXVersion);
  record["language"] = WideToUtf8(facts.languageCode);
  // Total disk comes in gigabytes and is written in megabytes; 500 gives "512000MB".
  record["total_hard_disk"] = FormatA("%I64dMB", static_cast<long long>(hardware.totalDiskGb * 1024));
  record["free_hard_disk"] = FormatA("%I64dMB", static_cast<long long>(hardware.freeDiskMb));
  record["default_browser"] = Encoded(facts.browserFile);
  record["browser_ver"] = Encoded(facts.browserVersion);
  record["ie_ver"] = Encoded(facts.ieVersion);

  // The body is an array that holds the single record.
  Json::Value body(Json::arrayValue);
  body.append(std::move(record));
  return WriteCompactJson(body);
}

}  // namespace GAMELAUNCHER
