/*
 * Converts between UTF-8, the ANSI code page and wide strings with the Win32 conversion calls. The
 * two ANSI/UTF-8 helpers go through a wide string, and an empty intermediate result short-circuits
 * to an empty output. Input is read as a C string, so conversion stops at the first embedded NUL.
 */
#include "support/text/text_conversion.h"

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Two passes: the needed length with the terminator, then a zero-filled buffer of that length.
std::wstring ToWide(UINT codePage, const std::string& text) {
  int needed = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  // The length passed as -1 makes the count include the terminator, so even empty input yields 1.
  // A result of 0 therefore means the conversion failed, and an empty string is returned.
  if (needed <= 0) return std::wstring();
  std::wstring buffer(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), needed);
  // Building from c_str drops the terminator that the API wrote into the last slot.
  return std::wstring(buffer.c_str());
}

std::string ToBytes(UINT codePage, const std::wstring& text) {
  int needed = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  // As in ToWide, 0 signals failure, because a successful count always includes the terminator.
  if (needed <= 0) return std::string();
  std::string buffer(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), needed, nullptr, nullptr);
  return std::string(buffer.c_str());
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(const std::wstring& text) { return ToBytes(CP_UTF8, text); }
std::wstring AnsiToWide(const std::string& text) { return ToWide(CP_ACP, text); }
std::string WideToAnsi(const std::wstring& text) { return ToBytes(CP_ACP, text); }

std::string AnsiToUtf8(const std::string& text) {
  std::wstring wide = AnsiToWide(text);
  // An empty wide string here means either empty input or a failed decode; both give an empty
  // result.
  return wide.empty() ? std::string() : WideToUtf8(wide);
}

std::string Utf8ToAnsi(const std::string& text) {
  std::wstring wide = Utf8ToWide(text);
  return wide.empty() ? std::string() : WideToAnsi(wide);
}

}  // namespace GAMELAUNCHER
