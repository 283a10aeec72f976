// Replacing every occurrence of a text, in place. The search resumes after each inserted
// replacement, so a replacement that holds the search text is not replaced again. An empty search
// text changes nothing.
#pragma once

#include <string>

namespace GAMELAUNCHER {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
void ReplaceAllW(std::wstring& text, const std::wstring& from, const std::wstring& to);
// Alias of ReplaceAll: the name the URL and text templates use.
void StrReplaceAll(std::string& text, const std::string& from, const std::string& to);

}  // namespace GAMELAUNCHER
