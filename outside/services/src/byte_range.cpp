/*
 * Turns a Range header into one byte range of a file of the given size, the whole file, or
 * unsatisfiable. Only a single "bytes=" spec is read, and a list, another unit or a reversed range
 * gives the whole file.
 */
#include "byte_range.h"

#include <strings.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace services {
namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal digits; a number past 64 bits stands as the largest, which no file reaches. Nothing when
// the text is empty or holds anything else.
std::optional<std::uint64_t> Number(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Saturates: once another digit would pass 64 bits the number stays at kMost, so
    // "99999999999999999999" reads as the largest value.
    number = number > (kMost - digit) / 10 ? kMost : number * 10 + digit;
  }
  return number;
}

RangeAsked Part(std::uint64_t first, std::uint64_t last) { return {RangeAsked::Kind::Part, first, last}; }

}  // namespace

RangeAsked ReadRange(const std::string& header, std::uint64_t size) {
  const RangeAsked whole;
  const RangeAsked unsatisfiable{RangeAsked::Kind::Unsatisfiable};
  const std::string text = Trimmed(header);
  const std::string unit = "bytes=";
  // The unit is compared without case, so "Bytes=0-9" is read as well.
  if (text.size() < unit.size() || strncasecmp(text.c_str(), unit.c_str(), unit.size()) != 0) return whole;
  const std::string spec = Trimmed(text.substr(unit.size()));
  const size_t dash = spec.find('-');
  if (dash == std::string::npos || spec.find(',') != std::string::npos) return whole;
  const std::optional<std::uint64_t> first = Number(Trimmed(spec.substr(0, dash)));
  const std::optional<std::uint64_t> last = Number(Trimmed(spec.substr(dash + 1)));
  // Neither side gives a number, as in "bytes=-" or "bytes=a-b".
  if (!first && !last) return whole;
  if (!first) {
    // The last n bytes.
    if (*last == 0 || size == 0) return unsatisfiable;
    // A suffix longer than the file becomes the whole file as a part: with size 100, "-500" gives
    // 0-99 and "-10" gives 90-99.
    return Part(size - std::min(*last, size), size - 1);
  }
  if (last && *last < *first) return whole;
  // A range must start inside the file, and its end is cut to the last byte: with size 100,
  // "50-500" gives 50-99 and "100-" is unsatisfiable.
  if (*first >= size) return unsatisfiable;
  return Part(*first, last ? std::min(*last, size - 1) : size - 1);
}

}  // namespace services
