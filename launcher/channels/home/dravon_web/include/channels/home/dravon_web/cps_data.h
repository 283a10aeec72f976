// The installation's CPS (advertising) values, "res/data/cpschanneldata" beside the executable: an
// INI file, section "CPSData", keys "channel_id", "q" and "origin_ad_ext" (the CPS text as the
// hall sent it, a JSON object). Kept from the run that got them for the runs without.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct CpsData {
  std::string channelId;
  std::string q;
  std::string originAdExt;
};

// exeDir with its trailing separator; a missing file or key reads as "".
CpsData ReadCpsData(const std::wstring& exeDir);
void SaveCpsData(const std::wstring& exeDir, const CpsData& data);
// The CPS text's string "channel_id" and "q"; nothing when it is no JSON object with a string
// "channel_id". originAdExt is the whole text.
bool ParseCpsText(const std::string& text, CpsData& data);

}  // namespace GAMELAUNCHER
