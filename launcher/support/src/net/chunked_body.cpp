/*
 * Decodes an HTTP chunked body in place: each hex size line is followed by that many data bytes,
 * and the joined data replaces the text, the rest of which is zeroed.
 */
#include "support/net/chunked_body.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace GAMELAUNCHER {

char* DecodeChunkedBody(char* body) {
  if (!body) return body;
  const std::size_t length = std::strlen(body);
  std::string decoded;
  std::size_t position = 0;
  while (position < length) {
    char* end = nullptr;
    unsigned long size = std::strtoul(body + position, &end, 16);
    const char* lineEnd = std::strstr(body + position, "\r\n");
    // Stops at a line without hex digits, at the zero-size last chunk, or when no line end is
    // left; for example "4\r\nWiki\r\n0\r\n\r\n" gives "Wiki".
    if (end == body + position || size == 0 || !lineEnd) break;
    std::size_t data = static_cast<std::size_t>(lineEnd - body) + 2;
    std::size_t available = length - data;
    std::size_t taken = size < available ? size : available;
    decoded.append(body + data, strnlen(body + data, taken));
    if (size >= available) break;
    position = data + size + 2;
  }
  std::memset(body, 0, length);
  std::memcpy(body, decoded.data(), decoded.size());
  return body;
}

}  // namespace GAMELAUNCHER
