// Cuts the game's byte stream into lines. Each byte is looked at once, however the stream is cut
// into reads; a line longer than the limit is dropped whole (its bytes are not kept), and the
// lines after it come through.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace playhost {

class LineSplitter {
 public:
  explicit LineSplitter(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

  // Calls onLine with each non-empty line the bytes complete, without its line feed.
  void Feed(const char* bytes, std::size_t count, const std::function<void(const std::string&)>& onLine);

 private:
  const std::size_t maxLineBytes_;
  std::string line_;
  bool dropping_ = false;  // inside a line that went over the limit
};

}  // namespace playhost
