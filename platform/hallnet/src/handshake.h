// The client side of the WebSocket opening handshake.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "address.h"

namespace hallnet {

// A longer answer without its end is refused.
constexpr std::size_t kMaxUpgradeAnswerSize = 8192;

// A fresh Sec-WebSocket-Key: base64 of 16 random bytes; nothing when no randomness is available.
std::optional<std::string> NewHandshakeKey();

// The GET request asking the server at the address to upgrade.
std::string BuildUpgradeRequest(const Address& address, const std::string& key);

// The Sec-WebSocket-Accept value a server must answer for the key.
std::string AcceptValueFor(const std::string& key);

enum class UpgradeAnswer { Incomplete, Accepted, Rejected };

// Checks the server's answer at the front of the received bytes. On Accepted, answerLength is the
// size of the answer; the bytes after it are already frames.
UpgradeAnswer CheckUpgradeAnswer(std::string_view received, const std::string& key, std::size_t& answerLength);

}  // namespace hallnet
