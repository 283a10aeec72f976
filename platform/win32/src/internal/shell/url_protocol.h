// The program registered for a URL's scheme (see win32/shell_execute.h).
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

// When HKCU Software\Classes\<scheme> has a "URL Protocol" value and a shell\open\command
// default value: that command split by the Windows command-line rules, each "%1" (and "%L") in
// an argument replaced by the URL after the split, so the URL stays one argument whatever it
// holds. ERROR_SUCCESS with program and arguments set, or ERROR_NO_ASSOCIATION.
DWORD FindUrlProtocolCommand(const std::wstring& url, std::string& program, std::vector<std::string>& arguments);

}  // namespace win32_impl
