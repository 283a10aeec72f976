// Frames as a client sends them: final, masked with a fresh random mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hallnet {

namespace opcode {
constexpr std::uint8_t kContinuation = 0x0;
constexpr std::uint8_t kText = 0x1;
constexpr std::uint8_t kBinary = 0x2;
constexpr std::uint8_t kClose = 0x8;
constexpr std::uint8_t kPing = 0x9;
constexpr std::uint8_t kPong = 0xA;
}  // namespace opcode

namespace close_code {
constexpr std::uint16_t kNormal = 1000;
constexpr std::uint16_t kProtocolError = 1002;
constexpr std::uint16_t kInvalidData = 1007;
constexpr std::uint16_t kTooLarge = 1009;
}  // namespace close_code

// The size of the frame that carries a payload of that size.
std::size_t ClientFrameSize(std::size_t payloadSize);

// Appends one frame to out; false, with nothing appended, when no mask could be drawn.
bool AppendClientFrame(std::string& out, std::uint8_t opcode, std::string_view payload);

// The payload of a close frame carrying only a status code.
std::string ClosePayload(std::uint16_t code);

}  // namespace hallnet
