// ASCII test texts as the wide strings the API takes.
#pragma once

#include <string>

inline std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
