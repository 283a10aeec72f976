/*
 * Gathers bytes into line_ across calls and hands each complete line to the callback at its line
 * feed. Once a line passes maxLineBytes_, its bytes are thrown away up to the next line feed.
 */
#include "line_splitter.h"

#include <cstdio>
#include <cstring>

namespace playhost {

void LineSplitter::Feed(const char* bytes, std::size_t count, const std::function<void(const std::string&)>& onLine) {
  const char* const end = bytes + count;
  while (bytes < end) {
    const char* feed = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
    const char* stop = feed ? feed : end;
    if (!dropping_) {
      line_.append(bytes, static_cast<std::size_t>(stop - bytes));
      // Checked after appending, so a line of exactly the limit still passes; shrink_to_fit gives
      // back the memory the oversized line took.
      if (line_.size() > maxLineBytes_) {
        std::fprintf(stderr, "[playhost] a line of the game over %zu bytes is dropped\n", maxLineBytes_);
        dropping_ = true;
        line_.clear();
        line_.shrink_to_fit();
      }
    }
    if (!feed) return;
    // Empty lines are skipped, and the state resets at every line feed, whether or not this line
    // was dropped.
    if (!dropping_ && !line_.empty()) onLine(line_);
    line_.clear();
    dropping_ = false;
    bytes = feed + 1;
  }
}

}  // namespace playhost
