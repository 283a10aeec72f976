// What a login page's enter button leads to: the update service's answer for the installed
// version, asked on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

inline constexpr char kPageIntoGame[] = "into_game";
inline constexpr char kPageDownloadGame[] = "download_game";
inline constexpr char kPageUpdateGame[] = "update_game";
// The update-status query's limit.
inline constexpr int kPageStatusQuerySeconds = 30;

// {"status":<status>} and a line feed.
std::string MakeStatusReply(const std::string& status);

// The update query for the installed version; now in Unix seconds.
std::string PageStatusQueryUrl(const GameConfig& config, int32_t localVersion, uint32_t now);
// "update_game" when the service's version differs or it names files to fetch; "into_game" for
// anything else, failures included.
std::string PageStatusOf(int result, const std::string& response, int32_t localVersion);
// The query, logged under the channel's tag when it fails; the status. stop ends it at once.
std::string RunPageStatusQuery(const std::string& url, int32_t localVersion, const wchar_t* logTag,
                               const std::atomic<bool>& stop);

}  // namespace GAMELAUNCHER
