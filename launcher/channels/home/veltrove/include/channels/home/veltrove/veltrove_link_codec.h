// The Veltrove link's messages. Ours go out AES-enciphered under the link key (fixed IV, the text
// zero-padded to whole blocks), then base64 on one line; the hall's come as the raw ciphertext, or
// as its one-byte keep-alive probe. Nothing marks where a message of the hall ends, and TCP keeps
// no bounds: one read may hold part of one, or a probe and a message together. The reader keeps
// what it got and cuts a message where the JSON object of its deciphered text ends (its padding,
// to the block, goes with it).
//
// Threads: a reader belongs to the thread that feeds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace GAMELAUNCHER {

// The message text for the JSON text; "" when its padded text passes kVeltroveMaxOutgoing or the
// cipher fails.
std::string EncodeVeltroveMessage(const std::string& key, const std::string& json);

// The probe: one byte whose value, read as a decimal number, is 0 (any byte but "1" to "9").
bool IsVeltroveProbe(char byte);

struct VeltroveIncoming {
  bool probe = false;
  std::string json;  // the deciphered text up to the end of its object; empty for a probe
};

class VeltroveMessageReader {
 public:
  explicit VeltroveMessageReader(std::string key);

  // The probes and messages these bytes complete, in order. A byte in front that starts no
  // message is dropped (answered as a probe when it reads as one); a message whose object has not
  // ended within kVeltroveMaxIncoming bytes is dropped with everything held.
  std::vector<VeltroveIncoming> Feed(std::string_view bytes);

 private:
  // The text of whole blocks deciphered from the front of what is held, up to the bound.
  std::string DecipherHeld(std::size_t length) const;

  const std::string key_;
  std::string pending_;
};

}  // namespace GAMELAUNCHER
