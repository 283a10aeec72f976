/*
 * Parses a WebSocket opening request head, decides whether it is a valid upgrade to a lobby link,
 * and builds the raw HTTP answers. ParseRequestHead only checks the shape of the head.
 * CheckUpgrade then applies the protocol rules in a fixed order, and the first failure picks the
 * refusal status. AcceptAnswer and RefusalAnswer produce the bytes to send back.
 */
#include "upgrade.h"

#include <openssl/evp.h>

#include "posix/ascii_case.h"
#include "text_bytes.h"

namespace qqlobby {
namespace {

constexpr std::string_view kLinkPrefix = "/websocket/";

// Strips spaces and tabs at both ends only. An all-blank value becomes "".
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A comma-separated header value holds the token, compared without case.
bool ListHas(const std::string& list, const std::string& token) {
  // The token must already be lower case, because only the list items are lowered. For
  // "keep-alive, Upgrade", the first item "keep-alive" fails and the second trims and lowers to
  // "upgrade", which matches.
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    if (posix::AsciiLowered(Trimmed(std::string_view(list).substr(start, comma - start))) == token) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// A key is 16 bytes in base64: 24 characters, the last two "==".
bool ValidKey(const std::string& key) {
  // Length and trailing "==" are checked first, so the decode below always sees exactly 24
  // characters.
  if (key.size() != 24 || key.compare(22, 2, "==") != 0) return false;
  unsigned char bytes[18];
  // EVP_DecodeBlock keeps the padding bytes and returns 3 bytes per 4 characters, so a good key
  // gives 18. It returns -1 on characters outside base64.
  return EVP_DecodeBlock(bytes, reinterpret_cast<const unsigned char*>(key.data()), 24) == 18;
}

const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 426:
      return "Upgrade Required";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      // Statuses without their own phrase still get a reason text, so the status line is never
      // left without one.
      return "Refused";
  }
}

}  // namespace

std::string UpgradeRequest::Header(const std::string& lowerName) const {
  const auto found = headers.find(lowerName);
  return found == headers.end() ? "" : found->second;
}

std::optional<UpgradeRequest> ParseRequestHead(std::string_view head) {
  UpgradeRequest request;
  size_t lineEnd = head.find("\r\n");
  const std::string_view first = head.substr(0, lineEnd);
  const size_t space1 = first.find(' ');
  // When there is no first space, the search also starts at npos and fails, instead of wrapping
  // around to the start of the line.
  const size_t space2 = first.find(' ', space1 == std::string_view::npos ? space1 : space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return std::nullopt;
  request.method = first.substr(0, space1);
  // For "GET /websocket/abc HTTP/1.1", space1 is 3 and space2 is 18, so the target is the 14
  // characters at 4.
  request.target = first.substr(space1 + 1, space2 - space1 - 1);
  request.version = first.substr(space2 + 1);
  if (request.version.rfind("HTTP/", 0) != 0) return std::nullopt;
  // Header lines are read until the first empty line. A head with no closing CRLF has its last
  // line run to the end.
  while (lineEnd != std::string_view::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string_view line = head.substr(start, lineEnd - start);
    if (line.empty()) break;
    const size_t colon = line.find(':');
    // A line without a colon, or with an empty name, rejects the whole head.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    request.headers[posix::AsciiLowered(std::string(line.substr(0, colon)))] = Trimmed(line.substr(colon + 1));
  }
  return request;
}

std::optional<Refusal> CheckUpgrade(const UpgradeRequest& request) {
  if (request.method != "GET") return Refusal{405, "method " + request.method};
  if (request.version != "HTTP/1.1") return Refusal{400, "version " + request.version};
  // The id must be non-empty and hold no '/', '?' or '#', so a query string or a deeper path is
  // refused with 404.
  if (request.target.rfind(kLinkPrefix, 0) != 0 || LinkId(request.target).empty() ||
      LinkId(request.target).find_first_of("/?#") != std::string::npos)
    return Refusal{404, "no lobby link at " + request.target};
  if (request.Header("host").empty()) return Refusal{400, "no Host"};
  if (posix::AsciiLowered(request.Header("upgrade")) != "websocket")
    return Refusal{400, "Upgrade \"" + request.Header("upgrade") + "\""};
  if (!ListHas(request.Header("connection"), "upgrade"))
    return Refusal{400, "Connection \"" + request.Header("connection") + "\""};
  // Only version 13 is accepted. Its refusal is the one that RefusalAnswer sends with a version
  // header.
  if (request.Header("sec-websocket-version") != "13")
    return Refusal{426, "Sec-WebSocket-Version \"" + request.Header("sec-websocket-version") + "\""};
  if (!ValidKey(request.Header("sec-websocket-key")))
    return Refusal{400, "Sec-WebSocket-Key \"" + request.Header("sec-websocket-key") + "\""};
  return std::nullopt;
}

std::string LinkId(const std::string& target) {
  // A target without the prefix gives "", which CheckUpgrade treats as no link.
  return target.rfind(kLinkPrefix, 0) == 0 ? target.substr(kLinkPrefix.size()) : "";
}

std::string AcceptAnswer(const std::string& key) {
  // The client's key is salted with the handshake's fixed GUID, SHA-1 hashed and base64-encoded
  // into Sec-WebSocket-Accept.
  const std::string salted = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(salted.data(), salted.size(), digest, &size, EVP_sha1(), nullptr);
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
         ToBase64(std::string_view(reinterpret_cast<const char*>(digest), size)) + "\r\n\r\n";
}

std::string RefusalAnswer(int status) {
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
  // A 426 tells the client which version to retry with.
  if (status == 426) answer += "Sec-WebSocket-Version: 13\r\n";
  return answer + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace qqlobby
