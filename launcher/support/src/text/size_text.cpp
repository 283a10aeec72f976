/*
 * Formats byte counts as MB or GB text and transfer rates as per-second text with two or one
 * decimals. Both go through FormatW or FormatA.
 */
#include "support/text/size_text.h"

#include "support/text/format.h"

namespace GAMELAUNCHER {

std::wstring FormatSizeText(std::int64_t bytes) {
  float megabytes = static_cast<float>(static_cast<double>(bytes));
  // Example: 1610612736 bytes give 1536 MB, which is above 1024, so the text is "1.50GB".
  megabytes = megabytes * (1.0f / 1024) * (1.0f / 1024);
  if (static_cast<double>(megabytes) > 1024.000001) {
    return FormatW(L"%0.2fGB", static_cast<double>(megabytes / 1024));
  }
  return FormatW(L"%0.2fMB", static_cast<double>(megabytes));
}

std::string FormatSpeedText(const double& bytesPerSecond) {
  constexpr double kKilo = 1024.0;
  constexpr double kMega = kKilo * 1024;
  constexpr double kGiga = kMega * 1024;
  double value = bytesPerSecond;
  const char* unit = "BYTE";
  // The thresholds are strict, so exactly 1024 stays "1024.0BYTE/S", while 1536 gives "1.5KB/S".
  if (value > kGiga) {
    value /= kGiga;
    unit = "G";
  } else if (value > kMega) {
    value /= kMega;
    unit = "M";
  } else if (value > kKilo) {
    value /= kKilo;
    unit = "KB";
  }
  // The text lives in a 128-byte buffer: at most 127 bytes.
  std::string text = FormatA("%.1f%s/S", value, unit);
  if (text.size() > 127) text.resize(127);
  return text;
}

}  // namespace GAMELAUNCHER
