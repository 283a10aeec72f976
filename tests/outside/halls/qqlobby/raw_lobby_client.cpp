/*
 * Builds client frames and upgrade requests by hand, and reads the lobby's answers over a loopback
 * socket. Every read goes through Fill, which appends to received_ until enough bytes are held or
 * the deadline passes. ReadHead and ReadFrame then cut their part off the front, so bytes that
 * came early for the next read stay for it. WaitForEnd succeeds only if nothing is left unread
 * when the lobby closes.
 */
#include "raw_lobby_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>

namespace qqlobby_test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 once the deadline has passed, so poll returns at once instead of getting a negative
// timeout, which would mean waiting forever.
int MillisLeft(Clock::time_point until) {
  return static_cast<int>(
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
}

}  // namespace

int LobbyFrame::closeCode() const {
  // The code is two bytes, most significant first, so 0x03 then 0xE8 gives 1000.
  if (payload.size() < 2) return 0;
  return (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
}

std::string ClientFrame(std::uint8_t firstByte, const std::string& payload, bool masked) {
  std::string frame(1, static_cast<char>(firstByte));
  const char maskBit = masked ? static_cast<char>(0x80) : 0;
  const std::uint64_t size = payload.size();
  // Lengths under 126 fit in the second byte. Up to 0xFFFF takes the marker 126 and 2 length
  // bytes, and anything larger takes 127 and 8 bytes, most significant first. For example, 300
  // bytes gives 126, then 0x01 0x2C.
  if (size < 126) {
    frame.push_back(static_cast<char>(maskBit | static_cast<char>(size)));
  } else {
    const int bytes = size <= 0xFFFF ? 2 : 8;
    frame.push_back(static_cast<char>(maskBit | (bytes == 2 ? 126 : 127)));
    for (int i = bytes - 1; i >= 0; --i) frame.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  }
  // An unmasked frame carries no mask key, only a clear mask bit in its second byte.
  if (!masked) return frame + payload;
  const char mask[4] = {'\x12', '\x34', '\x56', '\x78'};
  frame.append(mask, 4);
  // Each payload byte is XORed with the fixed key, cycling through its 4 bytes.
  for (size_t i = 0; i < payload.size(); ++i) frame.push_back(static_cast<char>(payload[i] ^ mask[i % 4]));
  return frame;
}

std::string UpgradeRequestFor(const std::string& target, const std::string& headerLines) {
  const std::string headers = !headerLines.empty() ? headerLines
                                                   : "Host: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                                     "Sec-WebSocket-Version: 13\r\n";
  // The empty line after the header lines ends the request head.
  return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

RawLobbyClient::RawLobbyClient(int port) : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed socket or connect throws, so a constructed client holds a connected socket.
  if (!socket_ || connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect to the lobby");
}

bool RawLobbyClient::Send(const std::string& bytes) {
  // MSG_NOSIGNAL keeps a send on a link the lobby has closed from raising SIGPIPE. A short send
  // counts as failure.
  return send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawLobbyClient::Fill(size_t count, Clock::time_point until) {
  while (received_.size() < count) {
    pollfd ready{socket_.get(), POLLIN, 0};
    // A poll timeout or error, or recv returning 0 at the lobby's close, ends the fill short.
    // Bytes already received stay in received_.
    if (poll(&ready, 1, MillisLeft(until)) <= 0) return false;
    char bytes[65536];
    const ssize_t got = recv(socket_.get(), bytes, sizeof bytes, 0);
    if (got <= 0) return false;
    received_.append(bytes, static_cast<size_t>(got));
  }
  return true;
}

std::optional<std::string> RawLobbyClient::ReadHead(std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  size_t end = received_.find("\r\n\r\n");
  while (end == std::string::npos) {
    // Asking for one byte more than is held makes each pass wait for any new data before searching
    // again.
    if (!Fill(received_.size() + 1, until)) return std::nullopt;
    end = received_.find("\r\n\r\n");
  }
  std::string head = received_.substr(0, end + 4);
  received_.erase(0, end + 4);
  return head;
}

bool RawLobbyClient::Upgrade(const std::string& target) {
  if (!Send(UpgradeRequestFor(target))) return false;
  const std::optional<std::string> head = ReadHead();
  // The answer must start with the 101 status line.
  return head && head->rfind("HTTP/1.1 101 ", 0) == 0;
}

std::optional<LobbyFrame> RawLobbyClient::ReadFrame(std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  if (!Fill(2, until)) return std::nullopt;
  LobbyFrame frame;
  frame.final = (received_[0] & 0x80) != 0;
  frame.opcode = static_cast<std::uint8_t>(received_[0] & 0x0F);
  // Server frames carry no mask key, so the mask bit is dropped and the payload follows the length
  // directly.
  std::uint64_t size = static_cast<unsigned char>(received_[1]) & 0x7F;
  size_t header = 2;
  if (size >= 126) {
    header += size == 126 ? 2 : 8;
    if (!Fill(header, until)) return std::nullopt;
    size = 0;
    for (size_t i = 2; i < header; ++i) size = (size << 8) | static_cast<unsigned char>(received_[i]);
  }
  // Nothing is taken off until the whole frame is held, so a timeout leaves received_ intact for a
  // later read.
  if (!Fill(header + size, until)) return std::nullopt;
  frame.payload = received_.substr(header, size);
  received_.erase(0, header + size);
  return frame;
}

bool RawLobbyClient::WaitForEnd(std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  for (;;) {
    pollfd ready{socket_.get(), POLLIN, 0};
    if (poll(&ready, 1, MillisLeft(until)) <= 0) return false;
    char byte;
    const ssize_t got = recv(socket_.get(), &byte, 1, 0);
    // An orderly end counts only if nothing is left unread. Any byte that arrived meanwhile makes
    // the result false.
    if (got == 0) return received_.empty();
    if (got < 0) return false;
    received_.push_back(byte);
  }
}

}  // namespace qqlobby_test
