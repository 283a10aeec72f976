#include "streamed_body.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace services {
namespace {

constexpr std::uint64_t kBlock = 64 * 1024;
constexpr std::uint64_t kPacedBlocksPerSecond = 10;

using Clock = std::chrono::steady_clock;

// Waits until the byte at offset is due: offset / bytesPerSecond after the first block went out.
class Pace {
 public:
  explicit Pace(std::uint64_t bytesPerSecond) : bytesPerSecond_(bytesPerSecond) {}

  std::uint64_t BlockLimit() const { return std::max<std::uint64_t>(1, bytesPerSecond_ / kPacedBlocksPerSecond); }

  void WaitFor(std::uint64_t offset) {
    if (!start_) start_ = Clock::now();
    const auto due = std::chrono::microseconds(offset / bytesPerSecond_ * 1000000 +
                                               offset % bytesPerSecond_ * 1000000 / bytesPerSecond_);
    std::this_thread::sleep_until(*start_ + due);
  }

 private:
  const std::uint64_t bytesPerSecond_;
  std::optional<Clock::time_point> start_;
};

}  // namespace

void SetStreamedBody(httplib::Response& response, std::uint64_t length, BlockReader read,
                     std::optional<std::uint64_t> cutAfter, std::optional<std::uint64_t> bytesPerSecond) {
  // The library gives a provider of no bytes no Content-Length; an empty body gets "0".
  if (length == 0) return;
  const std::uint64_t end = cutAfter ? std::min(*cutAfter, length) : length;
  // The library calls this until the body is out; false from it ends the connection, so the call
  // that finds the cut reached ends it.
  // Shared by the copies the library makes of the provider.
  const auto pace = bytesPerSecond && *bytesPerSecond > 0 ? std::make_shared<Pace>(*bytesPerSecond) : nullptr;
  auto provider = [read = std::move(read), end, pace](size_t offset, size_t, httplib::DataSink& sink) {
    if (offset >= end) return false;
    std::uint64_t limit = kBlock;
    if (pace) {
      limit = std::min(limit, pace->BlockLimit());
      pace->WaitFor(offset);
    }
    const size_t count = static_cast<size_t>(std::min(limit, end - offset));
    std::string block;
    if (!read(offset, count, block) || block.size() != count) return false;
    return sink.write(block.data(), block.size());
  };
  response.set_content_provider(static_cast<size_t>(length), "", std::move(provider));
  response.headers.erase("Content-Type");
}

}  // namespace services
