/*
 * Converts UTF-8 text to GBK bytes through UTF-16 with WideCharToMultiByte. Empty input and failed
 * conversions give an empty string.
 */
#include "support/text/gbk_text.h"

#include <vector>

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::string GbkFromUtf8(const std::string& text) {
  const std::wstring wide = Utf8ToWide(text);
  if (wide.empty()) return std::string();
  // An explicit length is passed, not -1, so no terminator is counted and the result holds exactly
  // the converted bytes.
  const int chars = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_GBK, 0, wide.c_str(), chars, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(bytes));
  // A second call that writes a different byte count is treated as a failure.
  if (WideCharToMultiByte(CP_GBK, 0, wide.c_str(), chars, buffer.data(), bytes, nullptr, nullptr) != bytes) {
    return std::string();
  }
  return std::string(buffer.data(), buffer.size());
}

}  // namespace GAMELAUNCHER
