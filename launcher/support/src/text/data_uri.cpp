#include "support/text/data_uri.h"

#include <cstdio>

#include "posix/ascii_case.h"
#include "support/text/base64_codecs.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr long kMaxImageBytes = 10L * 1024 * 1024;
constexpr std::size_t kChunk = 2049;  // a multiple of 3: no padding between chunks

long FileSize(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  std::fclose(file);
  return size;
}

std::string DataUriOf(const std::string& path, const std::string& type) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::string();
  std::string uri = "data:image/" + type + ";base64,";
  unsigned char chunk[kChunk];
  char text[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    uri += Base64EncodeBuffer(chunk, text, static_cast<int>(got));
  }
  std::fclose(file);
  return uri;
}

}  // namespace

std::string ImageFileToDataUri(const std::wstring& path) {
  std::size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || dot == 0) return std::string();
  std::string type = WideToUtf8(path.substr(dot + 1));
  posix::AsciiLowerInPlace(type);
  long size = FileSize(WideToUtf8(path));
  if (size < 1 || size > kMaxImageBytes) return std::string();
  if (type == "svg") type = "svg+xml";
  return FileToDataUri(path, type);
}

std::string FileToDataUri(std::wstring path, std::string type) { return DataUriOf(WideToUtf8(path), type); }

std::string FileToDataUriA(std::string path, std::string type) { return DataUriOf(AnsiToUtf8(path), type); }

}  // namespace GAMELAUNCHER
