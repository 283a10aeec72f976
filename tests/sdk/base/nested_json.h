// JSON texts nested past any depth a reader should take, for the tests of files and replies that
// would otherwise overflow the stack where their value is copied or written.
#pragma once

#include <cstddef>
#include <string>

namespace PelmorSDKPC {

// inner wrapped in `levels` arrays: [[[inner]]].
inline std::string NestedJsonArrays(std::size_t levels, const std::string& inner = "1") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

}  // namespace PelmorSDKPC
