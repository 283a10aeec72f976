// Joining sub-package files into one archive, streamed in blocks: parts of any size (64-bit
// offsets), one block of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

inline constexpr std::size_t kMergeBlockBytes = std::size_t{4} << 20;

// Writes the parts one after the other into target (created or replaced). On failure detail
// holds what went wrong (the text the install's warning carries) and target may be partial.
bool MergeParts(const std::vector<std::wstring>& parts, const std::wstring& target, std::string& detail,
                std::size_t blockBytes = kMergeBlockBytes);

// The block loop: asks `read` for up to blockBytes at a time until `size` bytes came, handing
// each block to `write`. read returns the bytes it gave (0 or less ends the copy as failed);
// write returns false on failure. True when all size bytes went through.
using BlockRead = std::function<std::int64_t(char* buffer, std::size_t capacity)>;
using BlockWrite = std::function<bool(const char* data, std::size_t bytes)>;
bool CopyInBlocks(std::int64_t size, const BlockRead& read, const BlockWrite& write, std::size_t blockBytes);

}  // namespace GAMELAUNCHER
