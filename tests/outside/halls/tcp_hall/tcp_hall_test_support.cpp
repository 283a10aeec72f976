/*
 * Gives the hall tests a loopback TCP client and AES helpers built on the shared cipher routines.
 * Receive polls in 100 ms slices for up to 20 seconds, asking recv for no more than the bytes
 * still missing, so nothing past count is consumed. Cipher pads the text with zeros to whole
 * 16-byte blocks, and Decipher cuts the result at the first zero byte.
 */
#include "tcp_hall_test_support.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "support/crypto/aes_cipher.h"

namespace tcp_hall_test {

RawHallClient::RawHallClient(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect is kept in connected_ rather than thrown, so tests can assert on it.
  connected_ = connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool RawHallClient::Send(const std::string& bytes) {
  return send(fd_.get(), bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
}

std::string RawHallClient::Receive(std::size_t count) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    pollfd wanted{fd_.get(), POLLIN, 0};
    // A quiet slice just loops, which checks the deadline again.
    if (poll(&wanted, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd_.get(), buffer, std::min(sizeof buffer, count - got.size()), 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string Cipher(const char* key, const std::string& text) {
  // The cipher is rounded up to whole 16-byte blocks: a 27-byte text takes 32 bytes.
  std::string cipher((text.size() + 15) / 16 * 16, '\0');
  GAMELAUNCHER::AesEncrypt(key, text.data(), static_cast<int>(text.size()), cipher.data(), false);
  return cipher;
}

std::string Decipher(const char* key, const std::string& cipher) {
  std::string plain(cipher.size(), '\0');
  GAMELAUNCHER::AesDecrypt(key, cipher.data(), static_cast<int>(cipher.size()), plain.data(), false);
  // The result ends at the first zero byte, which strips the padding.
  return plain.substr(0, plain.find('\0'));
}

}  // namespace tcp_hall_test
