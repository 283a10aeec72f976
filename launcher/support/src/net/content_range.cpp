#include "internal/content_range.h"

#include <charconv>

namespace GAMELAUNCHER {
namespace {

// Decimal digits up to the stop character, which is consumed; nothing on overflow or no digits.
std::optional<std::int64_t> TakeNumber(std::string_view& text, char stop) {
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [next, error] = std::from_chars(begin, end, value);
  // from_chars accepts a leading minus for a signed type, so it is refused here on its own.
  if (error != std::errc() || next == begin || *begin == '-') return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(next - begin));
  if (stop != '\0') {
    if (text.empty() || text.front() != stop) return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

}  // namespace

// Requires first ≤ last and total > last, and after the slash the text must be exactly "*" or a
// number with nothing after it; "bytes 100-199/1000" gives 100, 199 and 1000, while "bytes
// 0-99/50" fails. With "*" the total keeps ContentRange's default.
std::optional<ContentRange> ParseContentRange(std::string_view text) {
  constexpr std::string_view kUnit = "bytes ";
  if (text.substr(0, kUnit.size()) != kUnit) return std::nullopt;
  text.remove_prefix(kUnit.size());
  ContentRange range;
  const auto first = TakeNumber(text, '-');
  const auto last = first ? TakeNumber(text, '/') : std::nullopt;
  if (!last || *last < *first) return std::nullopt;
  range.first = *first;
  range.last = *last;
  if (text == "*") return range;
  const auto total = TakeNumber(text, '\0');
  if (!total || !text.empty() || *total <= range.last) return std::nullopt;
  range.total = *total;
  return range;
}

}  // namespace GAMELAUNCHER
