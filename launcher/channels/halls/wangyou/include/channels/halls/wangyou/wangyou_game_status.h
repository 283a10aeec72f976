// The login page's two HTTP commands outside the account service: what its enter button leads to
// (the update service's answer for the installed version), and its own requests through the
// launcher. Both run on a worker thread; these are their bodies and the pieces they are made of.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

inline constexpr char kWangYouIntoGame[] = "into_game";
inline constexpr char kWangYouDownloadGame[] = "download_game";
inline constexpr char kWangYouUpdateGame[] = "update_game";

// {"status":<status>} and a line feed.
std::string MakeStatusReply(const std::string& status);

// The update query for the installed version; now in Unix seconds.
std::string WangYouStatusQueryUrl(const GameConfig& config, int32_t localVersion, uint32_t now);
// "update_game" when the service's version differs or it names files to fetch; "into_game" for
// anything else, failures included.
std::string WangYouStatusOf(int result, const std::string& response, int32_t localVersion);
// The query, logged when it fails; the status.
std::string RunUpdateStatusQuery(const std::string& url, int32_t localVersion);

// {"url", "param", "method"} of the page; missing members are "".
struct WangYouRelayRequest {
  std::string url;
  std::string param;
  std::string method;
};
WangYouRelayRequest ReadWangYouRelayRequest(const std::string& data);

struct WangYouRelayLimits {
  // To connect, and for the whole request past that: a page must not keep a worker forever.
  std::chrono::seconds time{30};
};

// What the page gets: the response's body, or the network-error text. Only http and https
// addresses are fetched (the client's rule), bounded in size (the client's limit) and in time.
std::string RunH5Request(const WangYouRelayRequest& request, const WangYouRelayLimits& limits = WangYouRelayLimits());

}  // namespace GAMELAUNCHER
