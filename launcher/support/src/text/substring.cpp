/*
 * Splits strings at the first match of a delimiter and tests for a suffix. SubstringAfter can also
 * strip surrounding quotes through the shell path API, working on a bounded, NUL-terminated copy.
 * When the delimiter is missing, the wide and narrow "before" variants differ: the wide one
 * returns the whole text and the narrow one returns an empty string.
 */
#include "support/text/substring.h"

#include "internal/utf16_units.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::wstring SubstringBefore(std::wstring text, std::wstring delimiter) {
  std::size_t pos = text.find(delimiter);
  return pos == std::wstring::npos ? text : text.substr(0, pos);
}

std::wstring SubstringAfter(std::wstring text, bool unquote, std::wstring delimiter) {
  std::size_t pos = text.find(delimiter);
  if (pos == std::wstring::npos) return std::wstring();
  // Skips exactly one character past the start of the match.
  std::wstring after = text.substr(pos + 1);
  if (unquote && !after.empty()) {
    // A buffer of 4096 units of our own per call, so this is reentrant.
    CutToUtf16Units(after, 4095);
    // PathUnquoteSpacesW works in place on a NUL-terminated buffer, so the terminator must be
    // present inside the string's own storage.
    after.push_back(L'\0');
    PathUnquoteSpacesW(after.data());
    // Unquoting shortens the text in place, so the string is cut at the first NUL. For example,
    // "\"C:\\Game Dir\"" becomes C:\Game Dir.
    after.resize(after.find(L'\0'));
  }
  return after;
}

std::string SubstringBeforeA(std::string text, std::string delimiter) {
  std::size_t pos = text.find(delimiter);
  return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

bool EndsWithW(std::wstring text, std::wstring suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace GAMELAUNCHER
