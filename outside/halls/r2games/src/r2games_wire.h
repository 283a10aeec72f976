// The R2Games client's side of the link: every message, both ways, is the base64 of its JSON text
// AES-128-CBC-enciphered (PKCS#7) under the key of the launcher's "op_app_key" and the link's
// fixed IV, followed by a TAB; the heartbeat is "h" and a TAB.
#pragma once

#include <optional>
#include <string>

#include "core/base/halls/hall_frame_readers.h"
#include "support/crypto/aes_bytes.h"
#include "tcp_hall/hall_codec.h"

namespace r2games_hall {

// The op_app_key the launchers of this hall's tests are configured with.
inline constexpr char kAppKeyHex[] = "5f3c9a0e7b214d6c8e1f2a3b4c5d6e7f";

class R2GamesWire : public tcp_hall::HallCodec {
 public:
  R2GamesWire();

  std::string Encode(const nlohmann::json& message, bool plain) override;
  std::string Probe() const override { return "h\t"; }
  std::vector<nlohmann::json> Feed(std::string_view bytes) override;
  void Reset() override;

 private:
  // The text of a payload; nothing when it is no whole blocks or its padding is not PKCS#7.
  std::optional<std::string> Decipher(const std::string& base64) const;

  GAMELAUNCHER::AesBytes key_;
  GAMELAUNCHER::AesBytes iv_;
  std::optional<GAMELAUNCHER::DelimitedFrameReader> reader_;  // a fresh one a link
};

}  // namespace r2games_hall
