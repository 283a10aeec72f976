/*
 * Parses one HTTP header line at a time into FileInfo: a status line resets what the previous
 * answer said of the body, and known header names, matched without regard to case, fill the size,
 * the content MD5 and the range support.
 */
#include "file_info.h"

#include <limits>

#include "posix/ascii_case.h"

namespace segdl {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string_view();
  // Example: "  42\r\n" gives "42"; a line of blanks only gives an empty view.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

int64 DecimalOrUnknown(std::string_view text) {
  if (text.empty()) return -1;
  int64 value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    const int digit = c - '0';
    // Rejects a digit that would take value past the int64 maximum before it is added, so
    // "99999999999999999999" gives -1 instead of wrapping.
    if (value > (std::numeric_limits<int64>::max() - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

void ReadFileInfoHeader(std::string_view line, FileInfo& info) {
  if (line.substr(0, 5) == "HTTP/") {
    // A new answer: what an earlier one said of the body is not this one's.
    info.file_size = -1;
    info.content_md5.clear();
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string key = posix::AsciiLowered(std::string(Trimmed(line.substr(0, colon))));
  const std::string_view value = Trimmed(line.substr(colon + 1));
  if (key == "content-length") {
    info.file_size = DecimalOrUnknown(value);
  } else if (key == "content-md5") {
    info.content_md5 = std::string(value);
  } else if (key == "accept-ranges" && posix::AsciiEqualNoCase(std::string(value), std::string("none"))) {
    info.accept_ranges = false;
  }
}

}  // namespace segdl
