/*
 * Turns the text of skin attributes into booleans, integers, rectangles, sizes, colours and
 * fractions. Each parser tolerates null or partial input: absent or unreadable parts come out as
 * 0, and nothing is reported as an error.
 */
#include "internal/attribute_values.h"

#include <cwchar>

namespace duilib_impl {
namespace {

// Reads up to count comma-separated integers; the ones not present stay 0.
void ReadLongs(DuiLib::LPCTSTR value, long* out, int count) {
  // Zeroing first is what leaves the trailing values at 0 when the text stops early or is null.
  for (int i = 0; i < count; ++i) out[i] = 0;
  if (!value) return;
  const wchar_t* cursor = value;
  for (int i = 0; i < count; ++i) {
    wchar_t* end = nullptr;
    long number = std::wcstol(cursor, &end, 10);
    // No digits at the cursor ends the read; for example "1, 2,x" gives 1, 2, 0, 0.
    if (end == cursor) return;
    out[i] = number;
    cursor = end;
    while (*cursor == L' ') ++cursor;
    // Anything other than a comma after a number, even trailing text, ends the read with the
    // values read so far.
    if (*cursor != L',') return;
    ++cursor;
  }
}

}  // namespace

// Only the exact lowercase "true" is true; "TRUE", "1" or null are false.
bool ParseBool(DuiLib::LPCTSTR value) { return value && std::wcscmp(value, L"true") == 0; }

int ParseInt(DuiLib::LPCTSTR value) {
  long number = 0;
  ReadLongs(value, &number, 1);
  return static_cast<int>(number);
}

RECT ParseRect(DuiLib::LPCTSTR value) {
  long numbers[4];
  ReadLongs(value, numbers, 4);
  return RECT{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1]), static_cast<LONG>(numbers[2]),
              static_cast<LONG>(numbers[3])};
}

DuiLib::CDuiSize ParseSize(DuiLib::LPCTSTR value) {
  long numbers[2];
  ReadLongs(value, numbers, 2);
  return DuiLib::CDuiSize{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1])};
}

DWORD ParseColor(DuiLib::LPCTSTR value) {
  if (!value) return 0;
  if (*value == L'#') ++value;
  // Read as hexadecimal with or without a leading '#'; text with no hex digits gives 0.
  return static_cast<DWORD>(std::wcstoul(value, nullptr, 16));
}

DuiLib::TPercentInfo ParsePercent(DuiLib::LPCTSTR value) {
  double numbers[4] = {0.0, 0.0, 0.0, 0.0};
  const wchar_t* cursor = value;
  // A null value skips the loop and gives four zeros.
  for (int i = 0; cursor && i < 4; ++i) {
    wchar_t* end = nullptr;
    double number = std::wcstod(cursor, &end);
    if (end == cursor) break;
    numbers[i] = number;
    cursor = end;
    while (*cursor == L' ') ++cursor;
    if (*cursor != L',') break;
    ++cursor;
  }
  return DuiLib::TPercentInfo{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace duilib_impl
