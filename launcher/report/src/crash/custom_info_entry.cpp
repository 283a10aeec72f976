/*
 * Converts wide strings into fixed-size, zero-padded UTF-16 fields and fills the eight name and
 * value entries that go with a crash report. MakeCustomInfoEntries pairs two fixed texts with six
 * texts from CrashReportParams and passes each name and value through WriteEntryText. That
 * function replaces invalid code points and truncates, so for any nonzero capacity the last
 * element is always a terminator.
 */
#include "report/crash/custom_info_entry.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace GAMELAUNCHER {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogate halves and values above 0x10FFFF become U+FFFD. On a 16-bit wchar_t, each half of a
// surrogate pair becomes its own replacement character.
char32_t ScalarValue(wchar_t character) {
  auto value = static_cast<std::uint32_t>(character);
  bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  return surrogate || value > 0x10FFFF ? kReplacement : static_cast<char32_t>(value);
}

}  // namespace

void WriteEntryText(const std::wstring& text, char16_t* field, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t used = 0;
  for (wchar_t character : text) {
    char32_t value = ScalarValue(character);
    if (value < 0x10000) {
      // The capacity - 1 bound reserves the last slot for the terminator; a capacity of 4 holds at
      // most three units.
      if (used + 1 > capacity - 1) break;
      field[used++] = static_cast<char16_t>(value);
    } else {
      if (used + 2 > capacity - 1) break;  // both halves or neither
      // Example: U+1F600 minus 0x10000 is 0xF600, which gives the pair 0xD83D and 0xDE00.
      value -= 0x10000;
      field[used++] = static_cast<char16_t>(0xD800 + (value >> 10));
      field[used++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    }
  }
  // Zeroes everything past the text, terminator included, so no earlier bytes remain in the field.
  std::fill(field + used, field + capacity, u'\0');
}

CustomInfoEntries MakeCustomInfoEntries(const CrashReportParams& params) {
  const std::pair<const wchar_t*, std::wstring> table[kCustomInfoCount] = {
      {L"prod", L"CrashQlKit"},
      {L"ver", L"1.0"},
      {L"dumpUrl", params.dumpUrl},
      {L"logFilePath", params.logFilePath},
      {L"baseLogFile", params.baseLogRecord},
      {L"collectUrl", params.collectUrl},
      {L"microUpUrl", params.microUpUrl},
      {L"otherData", params.otherData},
  };
  CustomInfoEntries entries{};
  for (std::size_t i = 0; i < kCustomInfoCount; ++i) {
    // Names are truncated to their own length in the same way as values.
    WriteEntryText(table[i].first, entries[i].name, kCustomInfoNameLength);
    WriteEntryText(table[i].second, entries[i].value, kCustomInfoValueLength);
  }
  return entries;
}

}  // namespace GAMELAUNCHER
