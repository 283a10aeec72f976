// The launcher's own updater: mqPatchr.exe beside the executable, started with " /frupgrade=3 "
// when patchr.dat in the executable's parent folder names a version ("ver") above 0.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The text is a JSON object whose "ver" is a whole number in the signed 32-bit range above 0.
bool PatchrDataAsksForUpdate(const std::string& text);

// Reads at most 4095 bytes of exeParentDir + "patchr.dat" and, when they ask for an update, starts
// exeDir + "mqPatchr.exe" in exeDir without waiting. True when the updater was started. Both
// folders end with a separator.
bool StartSelfUpdaterWhenAsked(const std::wstring& exeDir, const std::wstring& exeParentDir);

}  // namespace GAMELAUNCHER
