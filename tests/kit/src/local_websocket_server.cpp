/*
 * Server side of the WebSocket opening handshake and framing, built on the LocalTcpServer in tcp_.
 * AcceptRequest accepts one client, reads the HTTP head through its blank line and parses it;
 * AcceptUpgrade then checks the request with UpgradeRequestProblem and answers 101 with the accept
 * value. ReceiveFrame reads a frame piece by piece (two header bytes, the extended length, the
 * mask, the payload) under one deadline and unmasks the payload. SendFrame and
 * EncodeWebSocketFrame write unmasked frames. OpenSSL supplies the SHA-1 and base64 that the
 * handshake needs.
 */
#include "kit/local_websocket_server.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;

// A frame announcing more payload than this is refused before its mask or payload is read, so a
// bogus length cannot make Receive wait for or buffer gigabytes.
constexpr std::size_t kMaxFramePayload = 64 * 1024 * 1024;

// Goes through unsigned char because tolower needs non-negative values; header names and tokens
// are compared case-insensitively through this function.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Strips spaces and tabs at both ends; text that is all blanks becomes empty.
std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Base64(const unsigned char* data, std::size_t size) {
  // Four output characters for each started group of three input bytes, plus one for the NUL that
  // EVP_EncodeBlock writes. For example, 20 SHA-1 bytes need 4*7+1 = 29 characters, trimmed to the
  // 28 it reports.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(std::max(written, 0)));
  return out;
}

// A key is base64 of exactly 16 bytes: 24 characters ending in "==".
bool ValidKey(const std::string& key) {
  // EVP_DecodeBlock counts padding as zero bytes, so a valid 24-character key decodes to 18 bytes,
  // and any non-base64 character makes it return -1.
  if (key.size() != 24 || key.compare(22, 2, "==") != 0) return false;
  unsigned char decoded[18];
  return EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(key.data()), 24) == 18;
}

// Compares each comma-separated entry after trimming and lowercasing it. For example, "keep-alive,
// Upgrade" holds "upgrade". The token itself must already be lowercase.
bool HasToken(const std::string& list, const std::string& token) {
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = list.find(',', start);
    // With no comma left, comma - start is huge, so substr takes the rest of the list.
    if (Lower(Trim(list.substr(start, comma - start))) == token) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// Splits the request line at its first two spaces into method, target and version, then reads
// header lines up to the first empty one. Header names are lowercased, and a later duplicate
// header replaces an earlier one.
std::optional<WebSocketRequest> ParseRequestHead(const std::string& head) {
  WebSocketRequest request;
  std::size_t lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  std::size_t firstSpace = line.find(' ');
  std::size_t secondSpace = line.find(' ', firstSpace + 1);
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return std::nullopt;
  request.method = line.substr(0, firstSpace);
  request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  request.version = line.substr(secondSpace + 1);
  std::size_t start = lineEnd + 2;
  while (start < head.size()) {
    std::size_t end = head.find("\r\n", start);
    line = head.substr(start, end - start);
    start = end == std::string::npos ? head.size() : end + 2;
    if (line.empty()) break;
    std::size_t colon = line.find(':');
    // A header line without a colon, or starting with one, rejects the whole request.
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  return request;
}

// Time left to a shared deadline, never negative, so every step of a multi-read operation draws on
// the same budget.
std::chrono::milliseconds Left(Clock::time_point until) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()),
                  std::chrono::milliseconds(0));
}

// Reads the extended payload length most significant byte first; for example, bytes 0x01 0x00 give
// 256.
std::uint64_t BigEndian(const std::string& bytes) {
  std::uint64_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

}  // namespace

std::string WebSocketRequest::Header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

std::string WebSocketAccept(const std::string& key) {
  // The accept value is the base64 of the SHA-1 of the client's key followed by this fixed string,
  // as the handshake requires.
  std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
  return Base64(digest, size);
}

std::string WebSocketAcceptAnswer(const std::string& key) {
  return "HTTP/1.1 101 Switching Protocols\r\n"
         "Upgrade: websocket\r\n"
         "Connection: Upgrade\r\n"
         "Sec-WebSocket-Accept: " +
         WebSocketAccept(key) + "\r\n\r\n";
}

// Returns an empty string for an acceptable upgrade; otherwise it returns a short description of
// the first failed check, naming the offending value. The checks run in a fixed order, so a bad
// method is reported before a bad version.
std::string UpgradeRequestProblem(const WebSocketRequest& request) {
  if (request.method != "GET") return "method " + request.method;
  if (request.version != "HTTP/1.1") return "version " + request.version;
  if (request.target.empty() || request.target[0] != '/') return "target " + request.target;
  if (request.Header("host").empty()) return "no Host";
  if (Lower(request.Header("upgrade")) != "websocket") return "Upgrade " + request.Header("upgrade");
  if (!HasToken(request.Header("connection"), "upgrade")) return "Connection " + request.Header("connection");
  if (request.Header("sec-websocket-version") != "13")
    return "version header " + request.Header("sec-websocket-version");
  if (!ValidKey(request.Header("sec-websocket-key"))) return "key " + request.Header("sec-websocket-key");
  return {};
}

// Uses the short form for lengths under 126, marker 126 plus 2 length bytes up to 0xFFFF, and
// marker 127 plus 8 bytes above that, most significant byte first. For example, 300 gives 0x7E
// 0x01 0x2C after the first byte. No mask key is appended here.
std::string EncodeWebSocketHeader(std::uint8_t firstByte, std::uint64_t length, bool masked) {
  std::string header(1, static_cast<char>(firstByte));
  char maskBit = masked ? '\x80' : '\0';
  int extra = 0;
  if (length < 126) {
    header.push_back(static_cast<char>(maskBit | static_cast<char>(length)));
  } else if (length <= 0xFFFF) {
    header.push_back(static_cast<char>(maskBit | 126));
    extra = 2;
  } else {
    header.push_back(static_cast<char>(maskBit | 127));
    extra = 8;
  }
  // When extra is 0, shift starts at -8, so the short form appends nothing.
  for (int shift = 8 * (extra - 1); shift >= 0; shift -= 8)
    header.push_back(static_cast<char>((length >> shift) & 0xFF));
  return header;
}

std::string EncodeWebSocketFrame(std::uint8_t opcode, std::string_view payload, bool final) {
  auto first = static_cast<std::uint8_t>((final ? 0x80 : 0x00) | opcode);
  return EncodeWebSocketHeader(first, payload.size()) + std::string(payload);
}

std::string WebSocketClosePayload(std::uint16_t code, std::string_view reason) {
  // The close code in network byte order followed by the reason text; for example, 1000 gives the
  // bytes 0x03 0xE8.
  std::string payload{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  return payload + std::string(reason);
}

std::string LocalWebSocketServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

// The deadline covers both accepting and reading the head; a head over 16384 bytes or a malformed
// one yields nullopt.
std::optional<WebSocketRequest> LocalWebSocketServer::AcceptRequest(std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  if (!tcp_.Accept(deadline)) return std::nullopt;
  auto head = tcp_.ReceiveThrough("\r\n\r\n", 16384, Left(until));
  if (!head) return std::nullopt;
  return ParseRequestHead(*head);
}

bool LocalWebSocketServer::AcceptUpgrade(std::chrono::milliseconds deadline) {
  auto request = AcceptRequest(deadline);
  // The answer is sent only when no problem was found, so a bad request gets no reply at all.
  return request && UpgradeRequestProblem(*request).empty() &&
         tcp_.Send(WebSocketAcceptAnswer(request->Header("sec-websocket-key")));
}

bool LocalWebSocketServer::SendFrame(std::uint8_t opcode, std::string_view payload, bool final) {
  return tcp_.Send(EncodeWebSocketFrame(opcode, payload, final));
}

std::optional<WebSocketFrame> LocalWebSocketServer::ReceiveFrame(std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  auto head = tcp_.Receive(2, Left(until));
  if (!head) return std::nullopt;
  WebSocketFrame frame;
  auto first = static_cast<unsigned char>((*head)[0]);
  auto second = static_cast<unsigned char>((*head)[1]);
  frame.final = (first & 0x80) != 0;
  // The reserved bits are dropped; only FIN and the low four opcode bits are kept.
  frame.opcode = first & 0x0F;
  frame.masked = (second & 0x80) != 0;
  std::uint64_t length = second & 0x7F;
  if (length >= 126) {
    auto extended = tcp_.Receive(length == 126 ? 2 : 8, Left(until));
    if (!extended) return std::nullopt;
    length = BigEndian(*extended);
  }
  if (length > kMaxFramePayload) return std::nullopt;
  if (frame.masked) {
    auto mask = tcp_.Receive(4, Left(until));
    if (!mask) return std::nullopt;
    std::copy(mask->begin(), mask->end(), frame.mask.begin());
  }
  auto payload = tcp_.Receive(static_cast<std::size_t>(length), Left(until));
  if (!payload) return std::nullopt;
  frame.payload = std::move(*payload);
  if (frame.masked) {
    // Each byte is XORed with the mask byte at its index modulo 4; the same step both masks and
    // unmasks.
    for (std::size_t i = 0; i < frame.payload.size(); ++i) {
      frame.payload[i] = static_cast<char>(static_cast<unsigned char>(frame.payload[i]) ^ frame.mask[i % 4]);
    }
  }
  return frame;
}

}  // namespace kit
