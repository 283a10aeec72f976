/*
 * Builds the client side of the WebSocket opening handshake and checks the server's answer.
 * NewHandshakeKey draws a random key, and BuildUpgradeRequest puts it in the GET request.
 * CheckUpgradeAnswer accepts the answer only if it is a 101 status whose headers agree to a plain
 * websocket upgrade and carry AcceptValueFor of that same key. The answer is judged only once its
 * blank line has arrived, and never past kMaxUpgradeAnswerSize.
 */
#include "handshake.h"

#include <openssl/evp.h>

#include "posix/ascii_case.h"
#include "posix/random_bytes.h"

namespace hallnet {
namespace {

constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string Base64(const unsigned char* data, std::size_t size) {
  // EVP_EncodeBlock writes four characters per started group of three bytes plus a terminating
  // NUL, which the resize drops. So 16 bytes give 24 characters, and a 20-byte SHA-1 digest gives
  // 28.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (posix::AsciiLower(a[i]) != posix::AsciiLower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool HasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    // Example: "keep-alive, Upgrade" matches "upgrade" on its second element, ignoring case and
    // surrounding spaces.
    if (EqualsIgnoringCase(Trim(list.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

bool ValidHeaderName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    // Spaces, controls and non-ASCII bytes fail, so a name written as "Upgrade " before the colon
    // is refused.
    if (byte <= 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

bool ValidStatusLine(std::string_view line) {
  constexpr std::string_view kSwitching = "HTTP/1.1 101";
  return line.substr(0, kSwitching.size()) == kSwitching &&
         (line.size() == kSwitching.size() || line[kSwitching.size()] == ' ');
}

// The header block without the status line: every line a valid "Name: value" and the upgrade
// accepted for exactly this key, with no extension or subprotocol we did not ask for. Upgrade and
// Sec-WebSocket-Accept come once: two lines of a name read as one list, which no longer matches.
bool ValidHeaders(std::string_view headers, const std::string& key) {
  const std::string expected = AcceptValueFor(key);
  int upgradeCount = 0;
  bool upgrade = false;
  bool connection = false;
  int acceptCount = 0;
  bool acceptMatches = false;
  while (!headers.empty()) {
    std::size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    // The last line may end without CRLF and is still checked.
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view name = line.substr(0, colon);
    std::string_view value = Trim(line.substr(colon + 1));
    if (!ValidHeaderName(name)) return false;
    if (EqualsIgnoringCase(name, "Upgrade")) {
      ++upgradeCount;
      upgrade = EqualsIgnoringCase(value, "websocket");
    } else if (EqualsIgnoringCase(name, "Connection")) {
      // Connection may come on several lines, and any one of them naming upgrade is enough.
      connection = connection || HasToken(value, "upgrade");
    } else if (EqualsIgnoringCase(name, "Sec-WebSocket-Accept")) {
      ++acceptCount;
      // An empty expected value, which comes from a failed digest, never matches.
      acceptMatches = !expected.empty() && value == expected;
    } else if (EqualsIgnoringCase(name, "Sec-WebSocket-Extensions") ||
               EqualsIgnoringCase(name, "Sec-WebSocket-Protocol")) {
      // The request offered no extension or subprotocol, so an answer that names one is refused.
      return false;
    }
  }
  return upgradeCount == 1 && upgrade && connection && acceptCount == 1 && acceptMatches;
}

}  // namespace

std::optional<std::string> NewHandshakeKey() {
  unsigned char nonce[16];
  if (!posix::RandomBytes(nonce, sizeof nonce)) return std::nullopt;
  // The key is the Base64 of 16 random bytes; nothing is returned when the random source fails.
  return Base64(nonce, sizeof nonce);
}

std::string BuildUpgradeRequest(const Address& address, const std::string& key) {
  return "GET " + address.path + " HTTP/1.1\r\n" + "Host: " + HostHeader(address) + "\r\n" +
         "Upgrade: websocket\r\n"
         "Connection: Upgrade\r\n"
         "Sec-WebSocket-Key: " +
         key + "\r\n" +
         "Sec-WebSocket-Version: 13\r\n"
         "\r\n";
}

std::string AcceptValueFor(const std::string& key) {
  // The accept value is the Base64 of the SHA-1 of the key followed by the protocol's fixed GUID;
  // it is empty when hashing fails.
  std::string text = key + std::string(kAcceptGuid);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr) != 1) return {};
  return Base64(digest, size);
}

UpgradeAnswer CheckUpgradeAnswer(std::string_view received, const std::string& key, std::size_t& answerLength) {
  std::size_t end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    bool tooLong = received.size() > kMaxUpgradeAnswerSize;
    // Without the blank line the answer may still be arriving, unless the buffer has already
    // passed the limit.
    return tooLong ? UpgradeAnswer::Rejected : UpgradeAnswer::Incomplete;
  }
  // answerLength counts the answer through its blank line, so the bytes after it are told apart
  // from the answer. It is left unchanged when the answer is incomplete.
  answerLength = end + 4;
  if (answerLength > kMaxUpgradeAnswerSize) return UpgradeAnswer::Rejected;
  std::string_view head = received.substr(0, end);
  std::size_t statusEnd = head.find("\r\n");
  std::string_view status = head.substr(0, statusEnd);
  // A head with no second line has no headers, so it fails the checks for Upgrade and
  // Sec-WebSocket-Accept.
  std::string_view headers = statusEnd == std::string_view::npos ? std::string_view() : head.substr(statusEnd + 2);
  if (!ValidStatusLine(status) || !ValidHeaders(headers, key)) return UpgradeAnswer::Rejected;
  return UpgradeAnswer::Accepted;
}

}  // namespace hallnet
