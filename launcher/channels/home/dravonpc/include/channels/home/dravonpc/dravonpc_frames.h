// The Dravon PC link's frames: a 12-byte little-endian header (version 1000, flags, body length)
// and the body, a JSON text, AES-enciphered under the hall's key (fixed IV, zero-padded) when the
// flags hold kDravonPcEnciphered.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

inline constexpr std::uint32_t kDravonPcVersion = 1000;
inline constexpr std::uint32_t kDravonPcEnciphered = 0x10;
inline constexpr std::size_t kDravonPcHeaderSize = 12;

// The frame of the text; enciphered under key when the flags ask for it and the key is set, else
// plain with that flag cleared. "" when the body would pass kDravonPcMaxBody.
std::string EncodeDravonPcFrame(const std::string& json, std::uint32_t flags, const std::string& key);

struct DravonPcFrame {
  std::uint32_t version = 0;
  std::uint32_t flags = 0;
  std::string text;  // the body, deciphered when it was enciphered and the key is set
};

// A whole frame as the reader cut it: its header and body read, the body deciphered as above.
DravonPcFrame DecodeDravonPcFrame(const std::string& frame, const std::string& key);

}  // namespace GAMELAUNCHER
