// The text before or after a delimiter, and a suffix test.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The text before the first delimiter; the whole text when there is none.
std::wstring SubstringBefore(std::wstring text, std::wstring delimiter);
// The text from one unit after where the first delimiter begins (exactly the text after a
// one-character delimiter); "" when there is none. With unquote set, a non-empty result (cut to
// 4095 UTF-16 units) loses one pair of enclosing double quotes.
std::wstring SubstringAfter(std::wstring text, bool unquote, std::wstring delimiter);
// The text before the first delimiter; "" when there is none.
std::string SubstringBeforeA(std::string text, std::string delimiter);
bool EndsWithW(std::wstring text, std::wstring suffix);

}  // namespace GAMELAUNCHER
