// What the TCP hall stand-ins' tests share: a bare client of a stand-in's port, and the AES the
// halls' wires use with their keys.
#pragma once

#include <cstddef>
#include <string>

#include "posix/unique_fd.h"

namespace tcp_hall_test {

// One link to 127.0.0.1:port over a plain socket.
class RawHallClient {
 public:
  explicit RawHallClient(int port);
  bool connected() const { return connected_; }
  // True when every byte went out.
  bool Send(const std::string& bytes);
  // Exactly count bytes, or what came before the link ended or the deadline passed.
  std::string Receive(std::size_t count);

 private:
  posix::UniqueFd fd_;
  bool connected_ = false;
};

// The text enciphered under key, zero-padded to whole blocks.
std::string Cipher(const char* key, const std::string& text);
// The cipher deciphered under key, up to the padding.
std::string Decipher(const char* key, const std::string& cipher);

}  // namespace tcp_hall_test
