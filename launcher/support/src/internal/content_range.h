// The Content-Range of a 206 answer: "bytes first-last/total", total "*" when unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace GAMELAUNCHER {

struct ContentRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t total = -1;  // -1: "*"
};

// Nothing for any other form, numbers beyond 2^63 - 1, last before first, or a total that the
// range does not fit in.
std::optional<ContentRange> ParseContentRange(std::string_view text);

}  // namespace GAMELAUNCHER
