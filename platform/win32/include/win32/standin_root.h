// The folder under which the stand-in keeps its state outside the process.
#pragma once

#include <string>

namespace win32_standin {

// $DV_WIN32_ROOT, else $XDG_DATA_HOME/dvwin32, else ~/.local/share/dvwin32 (HOME unset: /tmp).
std::string StandInRoot();

}  // namespace win32_standin
