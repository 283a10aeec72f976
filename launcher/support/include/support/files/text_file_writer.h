// Writing a text file as the Windows C library's text mode does.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Creates the file's folder when missing, then replaces the file (a new one renamed over it, so a
// link there is not written through) with text up to its terminating zero, each line feed written
// as CR LF. Failures are not reported.
void WriteTextFile(const char* text, const std::wstring& path);

}  // namespace GAMELAUNCHER
