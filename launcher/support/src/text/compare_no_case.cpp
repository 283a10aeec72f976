/*
 * Compares and matches strings ignoring ASCII case. Each code unit is lowered through
 * posix::AsciiLower, and the comparison runs until a difference or a terminator. The compare,
 * equals and prefix helpers all build on the one template.
 */
#include "support/text/compare_no_case.h"

#include <type_traits>

#include "posix/ascii_case.h"

namespace GAMELAUNCHER {
namespace {

template <class Char, class Unsigned>
int Compare(const Char* a, const Char* b) {
  // c_str() is walked, so an embedded NUL ends the comparison early. The cast to unsigned makes
  // units above 127 sort after ASCII.
  for (;; ++a, ++b) {
    const unsigned long x = posix::AsciiLower(static_cast<Unsigned>(*a));
    const unsigned long y = posix::AsciiLower(static_cast<Unsigned>(*b));
    // A shorter string sorts first, because its terminator (0) is lower than any other unit.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

}  // namespace

int CompareNoCase(const std::string& a, const std::string& b) {
  return Compare<char, unsigned char>(a.c_str(), b.c_str());
}

int CompareNoCaseW(const std::wstring& a, const std::wstring& b) {
  return Compare<wchar_t, std::make_unsigned_t<wchar_t>>(a.c_str(), b.c_str());
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a, b) == 0; }
bool EqualsNoCaseW(const std::wstring& a, const std::wstring& b) { return CompareNoCaseW(a, b) == 0; }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // An empty prefix always matches, and a prefix longer than text never does.
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

void ToLowerW(std::wstring& text) { posix::AsciiLowerInPlace(text); }

}  // namespace GAMELAUNCHER
