/*
 * Builds "data:image/<type>;base64,..." URIs by reading the whole file and Base64-encoding it in
 * chunks into one string. ImageFileToDataUri takes the type from the file extension, lowercased,
 * with "svg" mapped to "svg+xml". It accepts only files of 1 byte to 10 MiB, and any failure gives
 * an empty string.
 */
#include "support/text/data_uri.h"

#include <sys/stat.h>

#include <algorithm>

#include "posix/ascii_case.h"
#include "posix/file_reading.h"
#include "support/text/base64_codecs.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr long kMaxImageBytes = 10L * 1024 * 1024;
constexpr std::size_t kChunk = 2049;  // a multiple of 3: no padding between chunks

// Returns -1 when the file cannot be opened or fstat fails.
long FileSize(const std::string& path) {
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path.c_str());
  struct stat status {};
  return file && fstat(file.get(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

std::string DataUriOf(const std::string& path, const std::string& type) {
  std::string bytes;
  if (!posix::ReadWholeFile(path, bytes)) return std::string();
  std::string uri = "data:image/" + type + ";base64,";
  // 4096 characters cover one chunk's output: 2049 / 3 * 4 + 1 = 2733.
  char text[4096];
  // Only the final chunk can be shorter than kChunk, so padding can appear only at the end of the
  // URI.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t got = std::min(kChunk, bytes.size() - at);
    uri += Base64EncodeBuffer(reinterpret_cast<const unsigned char*>(bytes.data() + at), text, static_cast<int>(got));
  }
  return uri;
}

}  // namespace

std::string ImageFileToDataUri(const std::wstring& path) {
  std::size_t dot = path.rfind(L'.');
  // A dot at index 0 leaves no name before the extension, so it is rejected.
  if (dot == std::wstring::npos || dot == 0) return std::string();
  std::string type = WideToUtf8(path.substr(dot + 1));
  posix::AsciiLowerInPlace(type);
  long size = FileSize(WideToUtf8(path));
  // Empty files, files over 10485760 bytes and unreadable files (size -1) are all rejected.
  if (size < 1 || size > kMaxImageBytes) return std::string();
  if (type == "svg") type = "svg+xml";
  return FileToDataUri(path, type);
}

std::string FileToDataUri(std::wstring path, std::string type) { return DataUriOf(WideToUtf8(path), type); }

// The ANSI path is converted to UTF-8 before it is read.
std::string FileToDataUriA(std::string path, std::string type) { return DataUriOf(AnsiToUtf8(path), type); }

}  // namespace GAMELAUNCHER
