#include "streamed_body.h"

#include <algorithm>
#include <utility>

namespace services {
namespace {

constexpr std::uint64_t kBlock = 64 * 1024;

}  // namespace

void SetStreamedBody(httplib::Response& response, std::uint64_t length, BlockReader read,
                     std::optional<std::uint64_t> cutAfter) {
  // The library gives a provider of no bytes no Content-Length; an empty body gets "0".
  if (length == 0) return;
  const std::uint64_t end = cutAfter ? std::min(*cutAfter, length) : length;
  // The library calls this until the body is out; false from it ends the connection, so the call
  // that finds the cut reached ends it.
  auto provider = [read = std::move(read), end](size_t offset, size_t, httplib::DataSink& sink) {
    if (offset >= end) return false;
    const size_t count = static_cast<size_t>(std::min(kBlock, end - offset));
    std::string block;
    if (!read(offset, count, block) || block.size() != count) return false;
    return sink.write(block.data(), block.size());
  };
  response.set_content_provider(static_cast<size_t>(length), "", std::move(provider));
  response.headers.erase("Content-Type");
}

}  // namespace services
