// The Dravon PC hall's side of the link: every message is a frame of a 12-byte little-endian
// header (version 1000, flags, body length) and its body. Until the hall has handed out its key
// ("datastr" of 16 characters, in a plain frame) both sides speak plain; after it, the hall's
// bodies are AES-enciphered (flag 0x10), and the launcher's with that flag are deciphered.
#pragma once

#include <string>

#include "tcp_hall/hall_codec.h"

namespace dravonpc_hall {

class DravonPcWire : public tcp_hall::HallCodec {
 public:
  std::string Encode(const nlohmann::json& message, bool plain) override;
  std::vector<nlohmann::json> Feed(std::string_view bytes) override;
  void Reset() override {
    pending_.clear();
    key_.clear();
  }

 private:
  std::string pending_;
  std::string key_;
};

}  // namespace dravonpc_hall
