// res/data/init.dat, the game configuration beside the executable: at most 4096 bytes, AES-128-CBC
// with the built-in key, padding left in place (the JSON reader stops after the root object). The
// channel context reads and deciphers it once, at start; the core copies its keys into GameConfig,
// which keeps the parsed object, and a key only one channel uses is read by that channel from there.
#pragma once

#include <optional>
#include <string>

#include <json/value.h>

namespace GAMELAUNCHER {

// Deciphers length bytes into out, which holds exactly length bytes afterwards (zero bytes when
// the cipher refuses the input, e.g. a length that is not a multiple of 16); returns length.
int DecipherInitData(const char* data, int length, std::string& out);

class InitData {
 public:
  // No data: loaded() is false and no key has a text.
  InitData() = default;
  // The object of exeDir + "res/data/init.dat" (exeDir ends with a separator); no data when
  // nothing could be read or the text is not a JSON object.
  static InitData Read(const std::wstring& exeDir);
  // The object of a deciphered text; no data when the text is not a JSON object.
  static InitData FromText(const std::string& text);

  bool loaded() const { return loaded_; }
  // The key's string; none when the key is missing or its value is not a string.
  std::optional<std::string> Find(const char* key) const;
  // The same, "" for none.
  std::string Text(const char* key) const { return Find(key).value_or(""); }

 private:
  Json::Value root_;
  bool loaded_ = false;
};

}  // namespace GAMELAUNCHER
