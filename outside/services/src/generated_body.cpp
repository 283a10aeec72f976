#include "generated_body.h"

#include <zlib.h>

#include <memory>

#include "streamed_body.h"

namespace services {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// Whole copies of the text, at least one block long, so that blocks cut from its start keep the
// text's phase when each is a whole number of copies.
std::string RepeatedBlock(const std::string& text) {
  std::string block;
  while (block.size() < kBlockBytes) block += text;
  return block;
}

// The compressor of one reply; the library copies the provider, so its copies share this.
class GzipStream {
 public:
  GzipStream(const std::string& text, std::optional<std::uint64_t> times)
      : block_(RepeatedBlock(text)),
        remaining_(times ? std::optional<std::uint64_t>(*times * text.size()) : std::nullopt) {
    ready_ = deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~GzipStream() {
    if (ready_) deflateEnd(&stream_);
  }
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // Compresses one more block and sends what came out; false when the client is gone.
  bool SendNext(httplib::DataSink& sink) {
    if (!ready_) return false;
    std::size_t take = block_.size();
    if (remaining_ && *remaining_ < take) take = static_cast<std::size_t>(*remaining_);
    if (remaining_) *remaining_ -= take;
    const bool last = remaining_ && *remaining_ == 0;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block_.data()));
    stream_.avail_in = static_cast<uInt>(take);
    char out[kBlockBytes];
    int result = Z_OK;
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(out);
      stream_.avail_out = sizeof out;
      result = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      const std::size_t produced = sizeof out - stream_.avail_out;
      if (result == Z_STREAM_ERROR || (produced > 0 && !sink.write(out, produced))) return false;
    } while (stream_.avail_out == 0 || (last && result != Z_STREAM_END));
    if (last) sink.done();
    return true;
  }

 private:
  const std::string block_;
  std::optional<std::uint64_t> remaining_;  // input bytes still to compress; none: without end
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

void SetRepeatedBody(httplib::Response& response, const std::string& text, std::uint64_t times,
                     std::optional<std::uint64_t> cutAfter) {
  const auto shared = std::make_shared<const std::string>(text);
  SetStreamedBody(
      response, times * text.size(),
      [shared](std::uint64_t offset, size_t count, std::string& block) {
        const std::string& unit = *shared;
        block.clear();
        std::size_t at = static_cast<std::size_t>(offset % unit.size());
        while (block.size() < count) {
          const std::size_t take = std::min(unit.size() - at, count - block.size());
          block.append(unit, at, take);
          at = 0;
        }
        return true;
      },
      cutAfter);
}

void SetEndlessBody(httplib::Response& response, const std::string& text) {
  const auto block = std::make_shared<const std::string>(RepeatedBlock(text));
  response.set_chunked_content_provider(
      "", [block](size_t, httplib::DataSink& sink) { return sink.write(block->data(), block->size()); });
  response.headers.erase("Content-Type");
}

void SetGzipBody(httplib::Response& response, const std::string& text, std::optional<std::uint64_t> times) {
  const auto stream = std::make_shared<GzipStream>(text, times);
  response.set_chunked_content_provider("", [stream](size_t, httplib::DataSink& sink) { return stream->SendNext(sink); });
  response.headers.erase("Content-Type");
  response.set_header("Content-Encoding", "gzip");
}

}  // namespace services
