// The server side of the opening handshake: the client's request head, whether it asks for a
// lobby link, and the answers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qqlobby {

// A longer request head is refused.
constexpr size_t kMaxRequestHead = 8192;

struct UpgradeRequest {
  std::string method;
  std::string target;
  std::string version;
  std::map<std::string, std::string> headers;  // names in lower case, values trimmed; a repeated name keeps the last

  std::string Header(const std::string& lowerName) const;
};

// The head up to its empty line; nothing when it is no HTTP request head.
std::optional<UpgradeRequest> ParseRequestHead(std::string_view head);

struct Refusal {
  int status = 400;
  std::string reason;
};

// Why the request is no upgrade to a lobby link ("/websocket/" and an id); nothing when it is one.
std::optional<Refusal> CheckUpgrade(const UpgradeRequest& request);
// The id of a lobby link's target.
std::string LinkId(const std::string& target);

// The 101 answer to the request's key.
std::string AcceptAnswer(const std::string& key);
// An HTTP answer with the status and no body; a version refusal names the version taken.
std::string RefusalAnswer(int status);

}  // namespace qqlobby
