// Reading the small text files of /sys and /proc that describe devices, and the lists of the
// settings that stand in for them.
#pragma once

#include <string>
#include <vector>

namespace win32_impl {

// The file's first line without surrounding white space; "" when it cannot be read.
std::string ReadFirstLine(const std::string& path);
// Every line of the file; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);
// The names in a folder, sorted; none when it cannot be listed.
std::vector<std::string> ListFolder(const std::string& folder);
bool PathExists(const std::string& path);
// text split at every separator; "" gives no parts.
std::vector<std::string> SplitList(const std::string& text, char separator);

}  // namespace win32_impl
