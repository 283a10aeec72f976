#include "support/text/compare_no_case.h"

#include <type_traits>

namespace GAMELAUNCHER {
namespace {

unsigned long FoldAscii(unsigned long c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

template <class Char, class Unsigned>
int Compare(const Char* a, const Char* b) {
  for (;; ++a, ++b) {
    unsigned long x = FoldAscii(static_cast<Unsigned>(*a));
    unsigned long y = FoldAscii(static_cast<Unsigned>(*b));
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

void ToLowerW(std::wstring& text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
}

}  // namespace GAMELAUNCHER
