/*
 * Replaces non-overlapping occurrences from left to right in narrow or wide strings. The search
 * resumes after each inserted text, so replacing "a" with "aa" ends. An empty from leaves the text
 * unchanged.
 */
#include "support/text/string_replace.h"

namespace GAMELAUNCHER {
namespace {

template <class Text>
void Replace(Text& text, const Text& from, const Text& to) {
  if (from.empty()) return;
  std::size_t pos = 0;
  // The size test stops the search once the text is shorter than from.
  while (text.size() >= from.size() && (pos = text.find(from, pos)) != Text::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) { Replace(text, from, to); }
void ReplaceAllW(std::wstring& text, const std::wstring& from, const std::wstring& to) { Replace(text, from, to); }

void StrReplaceAll(std::string& text, const std::string& from, const std::string& to) { ReplaceAll(text, from, to); }

}  // namespace GAMELAUNCHER
