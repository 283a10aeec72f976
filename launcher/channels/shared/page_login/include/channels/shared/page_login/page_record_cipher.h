// The enciphered records of a login page's cache: AES-128-CBC with the fixed vector, the text
// zero-filled to the cipher's block, raw bytes on disk.
#pragma once

#include <cstddef>
#include <string>

namespace GAMELAUNCHER {

// A record is a few hundred bytes; a larger file is no record of ours.
inline constexpr std::size_t kMaxPageRecordBytes = 64 * 1024;

// "" when the bytes are no record (empty, too long, not whole blocks); the fill is dropped.
std::string DecipherPageRecord(const char* key, const std::string& bytes);
std::string EncipherPageRecord(const char* key, const std::string& text);

}  // namespace GAMELAUNCHER
