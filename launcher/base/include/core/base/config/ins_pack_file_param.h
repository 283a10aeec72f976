// The installer's mark in InsPackCon.ini beside the launcher: section "ExeFileName", key "EFName"
// names the setup program the player ran, and the text after the first "_" of its base name is
// the package's mark ("D:\x\setup_ab_cd.exe" gives "ab_cd"). The halls' login pages get it.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// exeDir: the executable's folder, with its trailing separator. "" without the file, the key or
// a "_" in the name.
std::wstring ReadInsPackFileParam(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
