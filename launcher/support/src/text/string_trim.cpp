/*
 * Removes leading or trailing whitespace, tested with isspace or iswspace, from narrow and wide
 * strings, either in place or on a copy. TrimTrailingChar strips trailing copies of one given
 * character.
 */
#include "support/text/string_trim.h"

#include <cctype>
#include <cwctype>

namespace GAMELAUNCHER {
namespace {

// The unsigned char cast keeps bytes above 127 from reaching isspace as negative values.
bool IsSpaceA(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsSpaceW(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

template <class Text, class IsSpace>
void TrimLeftOf(Text& text, IsSpace isSpace) {
  std::size_t first = 0;
  while (first < text.size() && isSpace(text[first])) ++first;
  // Text that is all whitespace becomes empty.
  text.erase(0, first);
}

template <class Text, class IsSpace>
void TrimRightOf(Text& text, IsSpace isSpace) {
  std::size_t end = text.size();
  while (end > 0 && isSpace(text[end - 1])) --end;
  text.erase(end);
}

}  // namespace

void TrimLeft(std::string& text) { TrimLeftOf(text, IsSpaceA); }
void TrimRight(std::string& text) { TrimRightOf(text, IsSpaceA); }
void TrimLeftW(std::wstring& text) { TrimLeftOf(text, IsSpaceW); }
void TrimRightW(std::wstring& text) { TrimRightOf(text, IsSpaceW); }

void TrimInPlaceW(std::wstring& text) {
  TrimLeftW(text);
  TrimRightW(text);
}

std::string TrimA(const std::string& text) {
  std::string copy = text;
  TrimLeft(copy);
  TrimRight(copy);
  return copy;
}

std::wstring TrimW(const std::wstring& text) {
  std::wstring copy = text;
  TrimInPlaceW(copy);
  return copy;
}

void TrimTrailingChar(std::wstring& text, const wchar_t* ch) {
  if (!ch) return;
  // Only the first character of ch is used, and every trailing copy of it goes, e.g. "a//" with
  // L"/" gives "a".
  TrimRightOf(text, [c = *ch](wchar_t unit) { return unit == c; });
}

}  // namespace GAMELAUNCHER
