// The login page's commands that every page channel answers alike.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

class WebLoginBridge;

// "onCheckUserIsRealName": the player counts as verified.
extern const char kPageRealNameReply[];

// "onGetResources": the game's name, its three addresses and the page's pictures from
// res/img/ of exeDir as data URIs (a missing picture is "").
Json::Value PageResources(const GameConfig* config, const std::wstring& exeDir);
// PageResources, tab-indented.
std::string PageResourcesReply(const GameConfig* config, const std::wstring& exeDir);
// "onOpenNewWeb": {"url", "width", "height"} as texts; a size that is no decimal within
// 200..1920 x 200..1080 becomes 800 x 600.
void OpenPageNewWeb(const WebLoginBridge& bridge, const std::string& data);
// The game's link with open mode 1: a web window of the browser host, 1000 x 600 unless the game
// gives whole numbers; nothing without "url".
void OpenGameWebWnd(const WebLoginBridge& bridge, const std::string& paramsJson);
// "onLogout": {"desc":"成功","status":0}.
std::string PageLogoutReply();
// "onGetAutoLoginStatus": {"auto_login":0|1,"status":0}, no line feed.
std::string AutoLoginStatusReply(bool on);
// "onSetAutoLoginStatus": the integer "autologin" is 1.
bool AutoLoginRequested(const std::string& data);
// The leading decimal number of at most the first ten characters of a login time; 0 without digits.
int64_t LoginSeconds(const std::string& loginTs);

}  // namespace GAMELAUNCHER
