// The status texts of the launcher window's step line, by status index. Indexes 4 to 7 are the
// download states; 9 (installing) keeps the description line; 21 means the game runs.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The text of the index; "" for any index above 23 (a negative int taken as unsigned too).
const char* GetStatusName(unsigned index);
// True for the states whose progress and speed reports rewrite the description line.
bool IsDownloadStatus(uint16_t index);

// The anti-addiction notice of a forbid status 1 to 5 in the current language, with the age and
// the amount put in; "" for any other status.
std::wstring GetAntiAddictionText(unsigned forbidStatus);

}  // namespace GAMELAUNCHER
