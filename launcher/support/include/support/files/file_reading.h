// Reading and measuring files.
#pragma once

#include <cstdint>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// Reads n = min(maxBytes, file size) bytes from the start of the file into buffer (not
// terminated) and returns n; 0 when the file is missing or cannot be opened, or maxBytes is not
// positive. mode is the C library's: "rb" reads bytes as they are; a text mode ("r") reads as
// Windows does, each CR LF arriving as LF and a byte 0x1A ending the input, so fewer than n bytes
// may be written (the bytes behind them keep what the buffer held).
int ReadFileToBuffer(const std::wstring& path, char* buffer, const int& maxBytes, const std::wstring& mode);
// The size in bytes; 0 for an empty path or a file that cannot be opened.
std::int64_t GetFileSize64(const std::wstring& path);
// The file's MD5 as 32 lower-case hex digits; "" when the file cannot be read.
std::string Md5FileHex(const std::wstring& path);
// Bytes free to the caller on the volume holding the folder; 0 when the query fails.
std::uint64_t GetDiskFreeBytes(const std::wstring& path);
// The offset of the lineCount-th line feed counted back from the end of the open file; 0 when
// the file holds fewer (text after a zero byte of a 4096-byte block is not searched). The file
// position is restored.
std::uint32_t FindTailOffset(HANDLE* file, const std::uint32_t& lineCount);

}  // namespace GAMELAUNCHER
