// The parts of a connection URL.
#pragma once

#include <optional>
#include <string>

namespace hallnet {

struct Address {
  std::string host;
  std::string port;
  std::string path;  // WebSocket only: the request target, "/" at least
};

enum class Scheme { Tcp, WebSocket };

// "tcp://host:port" for Tcp; "http://host:port/path" or "ws://host:port/path" for WebSocket.
// Nothing when the URL is malformed, including a path that would break the request line.
std::optional<Address> ParseAddress(const std::string& url, Scheme scheme);

// "host:port", as the Host header wants it.
std::string HostHeader(const Address& address);

}  // namespace hallnet
