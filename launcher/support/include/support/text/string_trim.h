// Trimming white space: for byte strings what isspace reports in the "C" locale (blank, tab, line
// feed, vertical tab, form feed, carriage return; never a byte from 0x80 up), for wide strings
// what iswspace reports.
#pragma once

#include <string>

namespace GAMELAUNCHER {

void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void TrimLeftW(std::wstring& text);
void TrimRightW(std::wstring& text);
void TrimInPlaceW(std::wstring& text);
std::string TrimA(const std::string& text);
std::wstring TrimW(const std::wstring& text);
// Removes every trailing occurrence of *ch; nothing for a null pointer.
void TrimTrailingChar(std::wstring& text, const wchar_t* ch);

}  // namespace GAMELAUNCHER
