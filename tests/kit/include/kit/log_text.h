// The launcher's log (UTF-16LE) read back for a test that searches it for ASCII text.
#pragma once

#include <algorithm>
#include <string>

#include "kit/temp_world.h"

namespace kit {

// The file's bytes with their zero bytes dropped; "" when there is no file.
inline std::string LogTextOf(const std::string& path) {
  std::string text = ReadFile(path);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

}  // namespace kit
