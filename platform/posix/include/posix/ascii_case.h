// Case rules of the "C" (POSIX) locale: only the ASCII letters A-Z and a-z have a case, whatever
// locale the process runs in. Names the launcher compares without case (hosts, headers, file
// extensions, registry and INI names, drive letters) follow this rule; a byte or unit outside
// ASCII is left as it is.
#pragma once

#include <string>

namespace posix {

template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr Char AsciiUpper(Char c) {
  return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

template <typename Char>
void AsciiLowerInPlace(std::basic_string<Char>& text) {
  for (Char& c : text) c = AsciiLower(c);
}

template <typename Char>
std::basic_string<Char> AsciiLowered(std::basic_string<Char> text) {
  AsciiLowerInPlace(text);
  return text;
}

template <typename Char>
bool AsciiEqualNoCase(const std::basic_string<Char>& left, const std::basic_string<Char>& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (AsciiLower(left[i]) != AsciiLower(right[i])) return false;
  }
  return true;
}

}  // namespace posix
