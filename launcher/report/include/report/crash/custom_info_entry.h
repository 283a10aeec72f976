// The custom-information entries registered with the crash server. Each entry is a name and a
// value, both null-terminated in place. The record crosses to the crash server as it is, so its
// texts are UTF-16 whatever the width of wchar_t here.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "report/crash/crash_report_params.h"

namespace GAMELAUNCHER {

constexpr std::size_t kCustomInfoNameLength = 64;
constexpr std::size_t kCustomInfoValueLength = 1024;
constexpr std::size_t kCustomInfoCount = 8;

struct CustomInfoEntry {
  char16_t name[kCustomInfoNameLength];
  char16_t value[kCustomInfoValueLength];
};

using CustomInfoEntries = std::array<CustomInfoEntry, kCustomInfoCount>;

// Writes text as UTF-16 into a field of capacity units and zeroes the rest. A text that does not
// fit is cut to capacity - 1 units, never between the two halves of a surrogate pair; a character
// that is no Unicode scalar value (a lone surrogate, past U+10FFFF) is written as U+FFFD.
void WriteEntryText(const std::wstring& text, char16_t* field, std::size_t capacity);

// The eight entries: "prod" "CrashQlKit", "ver" "1.0", then "dumpUrl", "logFilePath",
// "baseLogFile", "collectUrl", "microUpUrl" and "otherData" from the parameters.
CustomInfoEntries MakeCustomInfoEntries(const CrashReportParams& params);

}  // namespace GAMELAUNCHER
