// What a request's Range header asks of a file: one range of bytes ("bytes=a-b", "a-", "-n"), the
// whole file, or bytes it does not have. A header that asks for several ranges, or that cannot be
// read, is ignored, as HTTP lets a server do: the whole file goes out. (The HTTP library answers
// most headers it cannot read with 416 before they get here.)
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct RangeAsked {
  enum class Kind { Whole, Part, Unsatisfiable };
  Kind kind = Kind::Whole;
  std::uint64_t first = 0;  // Part: the first and last byte, both within the file
  std::uint64_t last = 0;
};

// header: the Range header's value, empty when none came.
RangeAsked ReadRange(const std::string& header, std::uint64_t size);

}  // namespace services
