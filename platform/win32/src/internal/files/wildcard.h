// Matching names against the last part of a FindFirstFileW pattern, as Windows does.
#pragma once

#include <string>

namespace win32_impl {

bool HasWildcards(const std::wstring& name);
// '*' matches any run of characters, '?' any one character. As in Windows, a '*' before a '.'
// cannot pass the name's last dot, a '.' before a wildcard or at the end also matches the end
// of the name, and a '?' also matches nothing at a dot or at the end. Letters compare without
// ASCII case.
bool MatchesPattern(const std::wstring& pattern, const std::wstring& name);

}  // namespace win32_impl
