// The Veltrove hall's side of the link: its messages go out as raw AES ciphertext under the link
// key (zero-padded), its probe is one zero byte; the launcher's come as base64 of the same
// cipher, or plain ("0", the exit notice).
#pragma once

#include <string>

#include "tcp_hall/hall_codec.h"

namespace veltrove_hall {

class VeltroveWire : public tcp_hall::HallCodec {
 public:
  std::string Encode(const nlohmann::json& message, bool plain) override;
  std::string Probe() const override { return std::string(1, '\0'); }
  std::vector<nlohmann::json> Feed(std::string_view bytes) override;
  void Reset() override { pending_.clear(); }

 private:
  // The text of the base64 message of n blocks at the front; "" when it is no whole one yet.
  std::string DecipherBase64Blocks(std::size_t blocks) const;

  std::string pending_;
};

}  // namespace veltrove_hall
