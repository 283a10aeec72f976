/*
 * Parses integers from text in several strict and loose ways. The strict Parse* functions share
 * ParseInteger: it skips whitespace, takes a sign and an optional "0x", reads the magnitude in
 * unsigned arithmetic and rejects overflow and trailing junk. The loose helpers rely on sscanf,
 * swscanf or strtol and accept trailing text.
 */
#include "support/text/number_parse.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>

#include "internal/hex_nibble.h"

namespace GAMELAUNCHER {
namespace {

// Digits at or above base are rejected, so 'a' ends a decimal number.
int DigitValue(char c, unsigned base) {
  const int value = HexNibbleValue(c);
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads the magnitude in U's wrapping arithmetic, remembering whether it passed `limit`.
template <class U>
bool ParseInteger(const char* text, bool allowMinus, U limit, U& value) {
  // value is reset even when parsing fails.
  value = 0;
  if (!text || !*text) return false;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+') {
    ++p;
  } else if (*p == '-' && allowMinus) {
    negative = true;
    ++p;
  }
  unsigned base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  bool overflow = false;
  for (int digit; (digit = DigitValue(*p, base)) >= 0; ++p) {
    U d = static_cast<U>(digit);
    // The check runs before the multiply. For uint32, "4294967296" reaches value 429496729 with d
    // = 6, and (4294967295 - 6) / 10 = 429496728, so the text is flagged.
    if (!overflow && value > (limit - d) / base) overflow = true;
    value = static_cast<U>(value * base + d);
  }
  // The negation wraps, e.g. "-5" gives 2^32 - 5, which casts back to -5. With limit INT32_MAX,
  // "-2147483648" counts as overflow.
  if (negative) value = static_cast<U>(U{0} - value);
  while (IsSpace(*p)) ++p;
  // Trailing whitespace is allowed but nothing else is. Text with no digits, such as "0x" or "-",
  // gives value 0 and true.
  return !overflow && *p == '\0';
}

}  // namespace

RECT ParseRect(const std::string& text) {
  RECT rect{0, 0, 0, 0};
  // Fields that fail to match stay 0, so "(1,2)" gives {1, 2, 0, 0}.
  std::sscanf(text.c_str(), "(%d,%d,%d,%d)", &rect.left, &rect.top, &rect.right, &rect.bottom);
  return rect;
}

int WideToInt(const std::wstring& text) {
  int value = 0;
  // Text that does not start with a number leaves 0, and trailing characters are ignored.
  std::swscanf(text.c_str(), L"%d", &value);
  return value;
}

// Trailing text is accepted, so "12abc" sets 12. out is left untouched on failure and must not be
// null.
bool LeadingDecimalInt(const std::string& text, int* out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin || errno == ERANGE || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return false;
  }
  *out = static_cast<int>(value);
  return true;
}

bool IsNumericW(const std::wstring& text) {
  if (text.empty()) return false;
  for (wchar_t c : text) {
    // Any mix of digits and dots passes, e.g. "1..2".
    if (c != L'.' && !std::iswdigit(static_cast<wint_t>(c))) return false;
  }
  return true;
}

bool ParseInt32(const char* text, int* out) {
  std::uint32_t value = 0;
  bool ok = ParseInteger<std::uint32_t>(text, true, std::numeric_limits<std::int32_t>::max(), value);
  // out is written even when parsing fails, and a null out makes the call return false.
  if (out) *out = static_cast<int>(value);
  return ok && out;
}

bool ParseUInt32(const char* text, unsigned* out) {
  std::uint32_t value = 0;
  bool ok = ParseInteger<std::uint32_t>(text, false, std::numeric_limits<std::uint32_t>::max(), value);
  if (out) *out = value;
  return ok && out;
}

bool ParseInt64(const char* text, std::int64_t* out) {
  std::uint64_t value = 0;
  bool ok = ParseInteger<std::uint64_t>(text, true, std::numeric_limits<std::int64_t>::max(), value);
  if (out) *out = static_cast<std::int64_t>(value);
  return ok && out;
}

bool ParseUInt64(const char* text, std::uint64_t* out) {
  std::uint64_t value = 0;
  bool ok = ParseInteger<std::uint64_t>(text, false, std::numeric_limits<std::uint64_t>::max(), value);
  if (out) *out = value;
  return ok && out;
}

}  // namespace GAMELAUNCHER
