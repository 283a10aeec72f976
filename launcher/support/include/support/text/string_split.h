// Splitting at a delimiter. A text with n delimiters gives n + 1 pieces, empty ones included.
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

// Appends the pieces to out; with trim set, each piece loses its white space on both sides.
void SplitA(const std::string& text, char delimiter, bool trim, std::vector<std::string>& out);
void SplitW(const std::wstring& text, wchar_t delimiter, bool trim, std::vector<std::wstring>& out);
// The trimmed pieces in a new vector.
std::vector<std::wstring> SplitString(const std::wstring& text, wchar_t delimiter);
std::vector<std::string> SplitStringA(const std::string& text, char delimiter);

}  // namespace GAMELAUNCHER
