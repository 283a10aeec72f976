// Conversions between byte strings (UTF-8 or the ANSI code page, as the name says) and wide
// strings. Each sees its input up to the first NUL and gives "" when the platform converter fails.
#pragma once

#include <string>

namespace GAMELAUNCHER {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);

}  // namespace GAMELAUNCHER
