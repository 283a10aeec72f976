// The Veltrove link's messages. Ours go out AES-enciphered under the link key (fixed IV, the text
// zero-padded to whole blocks), then base64 on one line; the hall's come as the raw ciphertext, or
// as its one-byte keep-alive probe. Nothing marks where a message of the hall ends, and TCP keeps
// no bounds: one read may hold part of one, or a probe and a message together. The reader keeps
// what it got and cuts a message where the JSON object of its deciphered text ends (its padding,
// to the block, goes with it). A probe is a read of one byte, or one byte joined to a message in
// front of it or after it; bytes that make neither are junk, dropped without an answer.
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
  std::string json;  // the deciphered JSON object; empty for a probe
};

class VeltroveMessageReader {
 public:
  explicit VeltroveMessageReader(std::string key);

  // The probes and messages these bytes complete, in order. A read of one byte is a probe (or,
  // a digit, nothing), whatever is held. Bytes that start no message, and a message whose object
  // has not ended within kVeltroveMaxIncoming bytes, are dropped to the end of their read; what an
  // earlier read left that the next one does not complete is dropped and that read read afresh.
  std::vector<VeltroveIncoming> Feed(std::string_view bytes);

 private:
  // kShort: less than a block, nothing to tell yet; kOpen: a message begun, its end not come.
  enum class Start { kNone, kShort, kOpen, kWhole };
  struct Found {
    Start start = Start::kNone;
    std::size_t length = 0;  // kWhole: the message's bytes, padding included
    std::string json;        // kWhole: its object
  };

  // What the held bytes from at hold.
  Found MessageAt(std::size_t at) const;
  // The text of whole blocks deciphered from at.
  std::string Decipher(std::size_t at, std::size_t length) const;

  const std::string key_;
  std::string held_;
};

}  // namespace GAMELAUNCHER
