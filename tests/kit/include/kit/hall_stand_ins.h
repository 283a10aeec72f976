// The halls' stand-ins placed where a launcher looks for them, with their scripts, and their
// records read back (outside/halls/*/README.md, outside/browser/README.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kit {

// A folder of the test process's own (name and process id), outside every test's world and removed
// when the process ends: for the stand-ins that a channel's shared suite uses all along.
std::string ProcessFolder(const std::string& name);

// "PCGameSDK.dll" in the folder (a copy, never a link: the loader would hand out a link as the
// library another test of the process has loaded) with the script beside it; its path.
std::string PlaceLenovoSdk(const std::string& folder, const std::string& script);
// What the library recorded, without process ids.
std::vector<nlohmann::json> LenovoSdkRecord(const std::string& folder);
// The MG SDK stand-in (outside/store/mg_sdk) as folder/MgSDKCSharpDLL.dll with the script; its path.
std::string PlaceMgSdk(const std::string& folder, const std::string& script);
// The same SDK built without "LoginCompleteEvents", placed as PlaceMgSdk places it.
std::string PlaceMgSdkWithoutLoginEvent(const std::string& folder, const std::string& script);
// Its record's lines, without their process ids.
std::vector<nlohmann::json> MgSdkRecord(const std::string& folder);

// "360GameLauncher.dll" in the folder (a copy) with the script beside it; its path.
std::string PlaceHall360Library(const std::string& folder, const std::string& script);
// The same for the library without the export QH_Open360Game.
std::string PlaceHall360LibraryWithoutReopen(const std::string& folder, const std::string& script);
// The same for the library without the export QH_UserAuthentic.
std::string PlaceHall360LibraryWithoutAuth(const std::string& folder, const std::string& script);
// What the library recorded of its calls (and an unusable script), without process ids.
std::vector<nlohmann::json> Hall360Record(const std::string& folder);
// How often the library was loaded.
size_t Hall360Loads(const std::string& folder);

// "360GameEngine.dll" in the folder (a copy) with the script beside it; its path.
std::string PlaceEngine360Library(const std::string& folder, const std::string& script);
// The same engine as a partner builds it: its object shares no type information with the launcher.
std::string PlaceEngine360LibraryBuiltElsewhere(const std::string& folder, const std::string& script);
// What the library recorded, without process ids.
std::vector<nlohmann::json> Engine360Record(const std::string& folder);

// The flash hall's companion program at path, under the name the launcher starts.
void PlaceFlashCompanion(const std::string& path);
// Each start of the program at path: its "args" and "workingFolder".
std::vector<nlohmann::json> FlashCompanionStarts(const std::string& path);

// The browser-window library's engine process "qlkitWebEngine.exe" in the folder (a link or a
// copy), which runs until it is ended; its path.
std::string PlaceWebEngine(const std::string& folder);

// The installer's mark beside a launcher: InsPackCon.ini in the folder, [ExeFileName] EFName
// naming the setup program the player ran.
void WriteInsPackCon(const std::string& folder, const std::string& setupProgram);
// The CPS values a web hall keeps beside a launcher: res/data/cpschanneldata in the folder,
// [CPSData] channel_id, q and origin_ad_ext.
void WriteCpsChannelData(const std::string& folder, const std::string& channelId, const std::string& q,
                         const std::string& originAdExt);

// "brwWndLib.dll" in the folder (a copy) with the script beside it; its path.
std::string PlaceBrowserWnd(const std::string& folder, const std::string& script);
// The same library as a partner builds it: its object shares no type information with the launcher.
std::string PlaceBrowserWndBuiltElsewhere(const std::string& folder, const std::string& script);
// What the library recorded, without process ids.
std::vector<nlohmann::json> BrowserWndRecord(const std::string& folder);

// Scripts of brwWndLib.dll for the halls' login pages:
// a login window whose page delivers the record (members by their field names) with code 0;
std::string LoginWndScript(const nlohmann::json& user);
// a login page that ends with code 200 and the text;
std::string LoginPageScript(const std::string& text);
// a login window, or page, that the player closes: code 1.
std::string ClosedLoginScript();

// UI-driver steps of a person who waits (up to a minute) for a message box's OK and clicks it.
std::string AnswerNoticeOkSteps();
// A whole UI-driver script of those steps alone (DV_DUILIB_SCRIPT).
std::string AnswerNoticeOkScript();
// A whole UI-driver script of a person who waits (up to a minute) until the test makes the file,
// and then answers the notice's OK.
std::string AnswerNoticeOkWhenToldScript(const std::string& goFile);

}  // namespace kit
