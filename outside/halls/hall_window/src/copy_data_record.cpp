/*
 * Describes a WM_COPYDATA payload as a JSON line: dwData and cbData always, and for a payload of
 * exactly kHallPayloadBytes also its leading type word, a 260-unit UTF-16 text and the length word
 * after it.
 */
#include "copy_data_record.h"

#include <cstdint>
#include <string>

#include "utf16_text.h"

namespace hall_window {
namespace {

constexpr size_t kTextOffset = 4;
constexpr size_t kTextUnits = 260;
// The length word follows the text, 4 + 2 * 260 = 524 bytes in.
constexpr size_t kLengthOffset = kTextOffset + 2 * kTextUnits;

// Little-endian, as the halls write it.
uint32_t Read32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

nlohmann::json DescribeCopyData(const COPYDATASTRUCT& data) {
  nlohmann::json line{{"dwData", static_cast<uint64_t>(data.dwData)}, {"cbData", data.cbData}};
  if (data.cbData != kHallPayloadBytes || !data.lpData) return line;
  const auto* bytes = static_cast<const unsigned char*>(data.lpData);
  std::u16string units;
  for (size_t i = 0; i < kTextUnits; ++i) {
    units += static_cast<char16_t>(bytes[kTextOffset + 2 * i] | bytes[kTextOffset + 2 * i + 1] << 8);
  }
  const size_t end = units.find(u'\0');
  // True when the text has a zero unit and every unit after it is zero too; a text with no zero
  // gives false.
  const bool padded = end != std::u16string::npos && units.find_first_not_of(u'\0', end) == std::u16string::npos;
  line["type"] = static_cast<int32_t>(Read32(bytes));
  line["text"] = hall_stand_in::Utf8FromUtf16(units.substr(0, end));
  line["length"] = static_cast<int32_t>(Read32(bytes + kLengthOffset));
  line["padded"] = padded;
  return line;
}

}  // namespace hall_window
