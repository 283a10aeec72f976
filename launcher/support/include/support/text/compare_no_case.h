// Comparison without case, folding ASCII letters only (the "C" locale), up to the first NUL of
// each text. The results are negative, 0 or positive like strcmp.
#pragma once

#include <string>

namespace GAMELAUNCHER {

int CompareNoCase(const std::string& a, const std::string& b);
int CompareNoCaseW(const std::wstring& a, const std::wstring& b);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool EqualsNoCaseW(const std::wstring& a, const std::wstring& b);
// Whether text begins with prefix, without case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
// A to Z become a to z; every other unit stays.
void ToLowerW(std::wstring& text);

}  // namespace GAMELAUNCHER
