/*
 * Reads res/data/init.dat beside the executable, deciphers it and parses it as a JSON object whose
 * string values Find looks up by key. A failed read or parse gives data marked not loaded.
 */
#include "core/base/config/init_data.h"

#include <vector>

#include "core/base/json/json_text.h"
#include "support/crypto/aes_cipher.h"
#include "support/crypto/crypto_settings.h"
#include "support/files/file_reading.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kMaxInitDataBytes = 4096;
constexpr int kDecipherSlack = 1024;

}  // namespace

int DecipherInitData(const char* data, int length, std::string& out) {
  const std::string key(kConfigAesKey);
  // The output buffer has 1024 bytes of room beyond the input, yet only the first length bytes are
  // kept as text.
  std::vector<char> buffer(static_cast<size_t>(length) + kDecipherSlack, 0);
  AesDecrypt(key.c_str(), data, length, buffer.data(), false);
  out.assign(buffer.data(), static_cast<size_t>(length));
  return length;
}

InitData InitData::Read(const std::wstring& exeDir) {
  std::vector<char> buffer(kMaxInitDataBytes, 0);
  // At most 4096 bytes of the file are read; a missing or empty file gives data that is not
  // loaded.
  const int read = ReadFileToBuffer(exeDir + L"res/data/init.dat", buffer.data(), kMaxInitDataBytes, L"rb");
  if (read <= 0) return InitData();
  std::string text;
  DecipherInitData(buffer.data(), read, text);
  return FromText(text);
}

InitData InitData::FromText(const std::string& text) {
  InitData data;
  data.loaded_ = ParseJsonObject(text, data.root_);
  // A failed parse leaves an empty root, so every Find gives nothing.
  if (!data.loaded_) data.root_ = Json::Value();
  return data;
}

std::optional<std::string> InitData::Find(const char* key) const {
  std::string text;
  if (!CopyJsonString(root_, key, text)) return std::nullopt;
  return text;
}

}  // namespace GAMELAUNCHER
