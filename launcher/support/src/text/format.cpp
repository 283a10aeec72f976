/*
 * Formats printf-style arguments through AppendWindowsPrintf. A formatting failure gives an empty
 * result, and a successful result is cut at its first NUL and capped at 4095 units.
 */
#include "support/text/format.h"

#include <cstdarg>

#include "internal/utf16_units.h"
#include "internal/windows_printf.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxUnits = 4095;

// The result ends at the first NUL, as a zero-filled buffer would.
template <class Char>
void EndAtNul(std::basic_string<Char>& text) {
  std::size_t nul = text.find(Char());
  if (nul != std::basic_string<Char>::npos) text.resize(nul);
}

}  // namespace

std::string FormatA(const char* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  bool ok = AppendWindowsPrintf(text, format, args);
  va_end(args);
  if (!ok) return std::string();
  EndAtNul(text);
  // The narrow cap counts bytes.
  if (text.size() > kMaxUnits) text.resize(kMaxUnits);
  return text;
}

std::wstring FormatW(const wchar_t* format, ...) {
  std::wstring text;
  va_list args;
  va_start(args, format);
  bool ok = AppendWindowsPrintf(text, format, args);
  va_end(args);
  if (!ok) return std::wstring();
  EndAtNul(text);
  // The wide cap counts UTF-16 units through CutToUtf16Units.
  CutToUtf16Units(text, kMaxUnits);
  return text;
}

}  // namespace GAMELAUNCHER
