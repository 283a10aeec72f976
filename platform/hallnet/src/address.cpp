/*
 * Splits a connection URL into host, port and, for WebSocket, path, and rejects anything that does
 * not fit the scheme. The scheme prefix is stripped first. The authority runs to the first slash,
 * and the port follows the last colon in it. Each part is then checked on its own.
 */
#include "address.h"

#include <string_view>

namespace hallnet {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// ASCII only, whatever the locale says is a letter or digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool ValidHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

bool ValidPort(std::string_view port) {
  // A limit of five digits keeps the value far from overflow. Leading zeros pass, so "00080" is
  // port 80, while "0" fails.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

// The path goes into the request line as it stands: no spaces, controls or fragment.
bool ValidPath(std::string_view path) {
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '#') return false;
  }
  return true;
}

std::optional<std::string_view> StripScheme(std::string_view url, Scheme scheme) {
  const std::string_view prefixes[] = {"tcp://", "http://", "ws://"};
  for (std::string_view prefix : prefixes) {
    bool allowed = scheme == Scheme::Tcp ? prefix == "tcp://" : prefix != "tcp://";
    if (allowed && StartsWith(url, prefix)) return url.substr(prefix.size());
  }
  return std::nullopt;
}

}  // namespace

std::optional<Address> ParseAddress(const std::string& url, Scheme scheme) {
  auto rest = StripScheme(url, scheme);
  if (!rest) return std::nullopt;
  size_t slash = rest->find('/');
  std::string_view authority = rest->substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? "/" : rest->substr(slash);
  // A Tcp URL takes no path, not even a lone slash.
  if (scheme == Scheme::Tcp && slash != std::string_view::npos) return std::nullopt;
  size_t colon = authority.rfind(':');
  // ValidHost refuses colons and brackets, so a host such as a bracketed IPv6 literal fails below.
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = authority.substr(0, colon);
  std::string_view port = authority.substr(colon + 1);
  if (!ValidHost(host) || !ValidPort(port) || !ValidPath(path)) return std::nullopt;
  Address address{std::string(host), std::string(port), {}};
  if (scheme == Scheme::WebSocket) address.path = std::string(path);
  return address;
}

std::string HostHeader(const Address& address) { return address.host + ":" + address.port; }

}  // namespace hallnet
