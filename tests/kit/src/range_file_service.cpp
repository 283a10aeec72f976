/*
 * Serves a virtual file of size_ bytes over an httplib server, each byte computed from its offset
 * and seed_, so content can be checked anywhere without storing it. Serve answers requests through
 * httplib's content providers. It can be told to fail the next requests, cut the next responses
 * after some bytes, drop Range support, hide the length, refuse HEAD or throttle the rate. Each
 * served GET is logged in gets_ with the bytes actually written. mutex_ guards the log and the
 * settings that the setters change while server threads are serving.
 */
#include "kit/range_file_service.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace kit {
namespace {

// The largest piece written per provider call, and the step size when hashing in Md5Hex.
constexpr std::int64_t kChunk = 64 * 1024;

// A cheap mix of the offset's 8-byte word, so every byte depends on where it stands.
unsigned char ByteAt(std::int64_t offset, std::uint32_t seed) {
  // All eight bytes of one word come from the same mixed value, each picked by offset % 8; a
  // different seed changes every word.
  std::uint64_t z = static_cast<std::uint64_t>(offset / 8) + seed * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<unsigned char>(z >> ((offset % 8) * 8));
}

// What one response still has to send, and how fast.
struct Stream {
  // start and sent pace throttled output, a cutAfter of -1 means no cut, and record is this
  // response's index in gets_.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::int64_t sent = 0;
  std::int64_t cutAfter = -1;
  std::size_t record = 0;
};

}  // namespace

RangeFileService::RangeFileService(std::int64_t size, std::uint32_t seed) : size_(size), seed_(seed) {}

std::string RangeFileService::Bytes(std::int64_t offset, std::int64_t count) const {
  // A negative count gives an empty string.
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, count)), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(ByteAt(offset + static_cast<std::int64_t>(i), seed_));
  }
  return bytes;
}

std::string RangeFileService::Md5Hex() const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr);
  // Hashes in 64 KiB chunks so the whole file is never held in memory; for example, size 100000
  // hashes 65536 bytes and then 34464.
  for (std::int64_t offset = 0; offset < size_; offset += kChunk) {
    std::string chunk = Bytes(offset, std::min(kChunk, size_ - offset));
    EVP_DigestUpdate(context.get(), chunk.data(), chunk.size());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

// Sets how many upcoming GETs, counted down in Serve, stop after the given number of bytes; a
// later call replaces the earlier settings.
void RangeFileService::CutNextResponses(int responses, std::int64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  cutResponses_ = responses;
  cutAfter_ = bytes;
}

// The next count GETs answer with status and a short text body and are logged without any bytes
// sent.
void RangeFileService::FailNextRequests(int count, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  failRequests_ = count;
  failStatus_ = status;
}

void RangeFileService::SetContentMd5(const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  contentMd5_ = value;
}

std::vector<ServedGet> RangeFileService::gets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return gets_;
}

void RangeFileService::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  gets_.clear();
  bytesSent_ = 0;
  headCount_ = 0;
}

std::size_t RangeFileService::RecordGet(const ServedGet& get) {
  std::lock_guard<std::mutex> lock(mutex_);
  gets_.push_back(get);
  // The returned index is what AddSent later updates; after a ClearLog it may point past the end,
  // and AddSent then ignores it.
  return gets_.size() - 1;
}

void RangeFileService::AddSent(std::size_t record, std::int64_t bytes) {
  bytesSent_ += bytes;
  std::lock_guard<std::mutex> lock(mutex_);
  if (record < gets_.size()) gets_[record].bytesSent += bytes;
}

void RangeFileService::Mount(httplib::Server& server, const std::string& path) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); };
  server.Get(path, handler);
}

void RangeFileService::Serve(const httplib::Request& request, httplib::Response& response) {
  const bool head = request.method == "HEAD";
  std::string contentMd5;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    contentMd5 = contentMd5_;
  }
  if (head) {
    ++headCount_;
    if (headRefused_) {
      response.status = 405;
      return;
    }
  }
  ServedGet get;
  // Only a single range is logged; none or several leave first and last at their defaults.
  if (request.ranges.size() == 1) {
    get.first = request.ranges[0].first;
    get.last = request.ranges[0].second;
  }
  auto stream = std::make_shared<Stream>();
  // HEAD requests skip failing and cutting and are not logged, so both countdowns apply to GETs
  // only.
  if (!head) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failRequests_ > 0) {
      --failRequests_;
      // Without its Range the server sends the error page as it is; a range past the page's end
      // would turn it into a bodiless 416.
      const_cast<httplib::Request&>(request).ranges.clear();
      response.status = failStatus_;
      response.set_content("temporarily failing", "text/plain");
      get.status = failStatus_;
      gets_.push_back(get);
      return;
    }
    if (cutResponses_ > 0) {
      --cutResponses_;
      stream->cutAfter = cutAfter_;
    }
  }
  if (!contentMd5.empty()) response.set_header("Content-MD5", contentMd5);
  response.set_header("Accept-Ranges", acceptRangesNone_ ? "none" : "bytes");
  if (rangesIgnored_ || lengthHidden_) {
    // The request object is the server's own, not a constant; clearing its ranges is the only way
    // to make this server answer a Range with the whole body. A body of unknown length is
    // streamed whole, as such servers do.
    const_cast<httplib::Request&>(request).ranges.clear();
    response.status = 200;
  }
  // 206 whenever a range survives the clearing above.
  get.status = request.ranges.empty() ? 200 : 206;
  if (!head) stream->record = RecordGet(get);

  auto send = [this, stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    // Each provider call writes at most one chunk. A cut ends the stream with false once cutAfter
    // bytes are out; for example, cutAfter 100000 sends 65536 bytes, then 34464, then fails the
    // response.
    std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(length), kChunk);
    if (stream->cutAfter >= 0) {
      if (stream->sent >= stream->cutAfter) return false;
      count = std::min(count, stream->cutAfter - stream->sent);
    }
    // Throttled pieces are a twentieth of the rate (at least 1 byte), each sent no earlier than
    // sent/rate seconds after the start. For example, at 20000 bytes per second, 1000-byte pieces
    // go out about 50 ms apart.
    if (std::int64_t rate = bytesPerSecond_; rate > 0) {
      count = std::min(count, std::max<std::int64_t>(1, rate / 20));
      auto due = stream->start + std::chrono::microseconds(stream->sent * 1000000 / rate);
      std::this_thread::sleep_until(due);
    }
    std::string bytes = Bytes(static_cast<std::int64_t>(offset), count);
    // Counted before the write, so a client that already has the bytes finds them counted.
    AddSent(stream->record, count);
    if (!sink.write(bytes.data(), bytes.size())) {
      // A failed write takes its count back, so the log keeps only what the sink accepted.
      AddSent(stream->record, -count);
      return false;
    }
    stream->sent += count;
    return true;
  };
  // An empty file of known length goes out as fixed empty content, since a provider would have
  // nothing to send.
  if (size_ == 0 && !lengthHidden_) {
    response.set_content("", "application/octet-stream");
  } else if (lengthHidden_) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [this, send](std::size_t offset, httplib::DataSink& sink) {
                                            // The chunked provider must end the stream itself with
                                            // done once every byte is out.
                                            if (static_cast<std::int64_t>(offset) >= size_) {
                                              sink.done();
                                              return true;
                                            }
                                            return send(offset, static_cast<std::size_t>(size_) - offset, sink);
                                          });
  } else {
    response.set_content_provider(static_cast<std::size_t>(size_), "application/octet-stream", send);
  }
}

}  // namespace kit
