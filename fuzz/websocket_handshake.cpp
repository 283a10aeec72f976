// The server's answer to the WebSocket upgrade: whatever the bytes, an accepted answer ends with
// its blank line within the size limit, and a decided answer stays decided when more bytes (the
// first frames) arrive behind it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "handshake.h"

using fuzz::Require;
using hallnet::CheckUpgradeAnswer;
using hallnet::UpgradeAnswer;

namespace {

// The key of RFC 6455's example; its accept value is in the dictionary.
const std::string kKey = "dGhlIHNhbXBsZSBub25jZQ==";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string received(reinterpret_cast<const char*>(data), size);
  std::size_t answerLength = 0;
  UpgradeAnswer answer = CheckUpgradeAnswer(received, kKey, answerLength);
  if (answer == UpgradeAnswer::Incomplete) {
    Require(size <= hallnet::kMaxUpgradeAnswerSize, "an answer past the limit is refused");
    return 0;
  }

  std::size_t laterLength = 0;
  const std::string later = received + "\r\n\r\n\x81\x02hi";
  Require(CheckUpgradeAnswer(later, kKey, laterLength) == answer, "more bytes keep the answer");
  if (answer != UpgradeAnswer::Accepted) return 0;

  Require(laterLength == answerLength, "more bytes keep the answer's length");
  Require(answerLength <= size && answerLength <= hallnet::kMaxUpgradeAnswerSize, "the answer is within the bytes");
  Require(std::string_view(received).substr(answerLength - 4, 4) == "\r\n\r\n", "the answer ends with a blank line");
  std::size_t aloneLength = 0;
  Require(CheckUpgradeAnswer(received.substr(0, answerLength), kKey, aloneLength) == UpgradeAnswer::Accepted &&
              aloneLength == answerLength,
          "the answer alone is accepted");
  return 0;
}
