// Where the reporters post: the game configuration's collect URL, or our own collection host
// for installations that name none. Requests go to the address itself, with no path added.
#pragma once

#include <string>

namespace GAMELAUNCHER {

inline constexpr char kDefaultCollectUrl[] = "https://collect.dravon.example/";

// collectUrl, or kDefaultCollectUrl when it is empty.
std::string CollectUrlOrDefault(const std::string& collectUrl);

}  // namespace GAMELAUNCHER
