// The installation's value for the 2144 login page: InsPackCon.ini beside the executable names a
// file ([ExeFileName] EFName); the page gets the part of its base name after the first "_".
#pragma once

#include <string>

namespace GAMELAUNCHER {

// exeDir: with its trailing separator. "" without the file, or when the name holds no "_".
std::wstring ReadInsPackFileParam(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
