// Serves one file of any size for download tests. Its bytes are computed from their offsets, so a
// large file needs no storage. It answers HEAD and GET with byte ranges, and on request misbehaves
// the ways real servers do: it throttles, cuts the connection, fails requests, ignores ranges,
// refuses HEAD, hides the length or refuses ranges. Settings may change while it serves.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

// One answered GET: the first and last byte it asked for (-1 when it asked for no range or an
// open one), its status and the body bytes actually sent.
struct ServedGet {
  std::int64_t first = -1;
  std::int64_t last = -1;
  int status = 0;
  std::int64_t bytesSent = 0;
};

class RangeFileService {
 public:
  explicit RangeFileService(std::int64_t size, std::uint32_t seed = 1);

  // Answers GET and HEAD on the path.
  void Mount(httplib::Server& server, const std::string& path);

  std::int64_t size() const { return size_; }
  // The file's bytes and their MD5 (lower-case hex).
  std::string Bytes(std::int64_t offset, std::int64_t count) const;
  std::string Content() const { return Bytes(0, size_); }
  std::string Md5Hex() const;

  // Misbehaviours, off by default.
  void SetRangesIgnored(bool on) { rangesIgnored_ = on; }                // 200 and the whole body to a Range
  void SetAcceptRangesNone(bool on) { acceptRangesNone_ = on; }          // "Accept-Ranges: none"
  void SetLengthHidden(bool on) { lengthHidden_ = on; }                  // chunked, no Content-Length
  void SetHeadRefused(bool on) { headRefused_ = on; }                    // 405 to HEAD
  void SetBytesPerSecond(std::int64_t rate) { bytesPerSecond_ = rate; }  // per response; 0 = no limit
  // The next `responses` GET bodies end after `bytes` bytes and the connection is closed.
  void CutNextResponses(int responses, std::int64_t bytes);
  // The next `count` GETs answer `status` with a short error page.
  void FailNextRequests(int count, int status = 503);
  void SetContentMd5(const std::string& value);

  std::int64_t bytesSent() const { return bytesSent_; }
  std::vector<ServedGet> gets() const;
  int headCount() const { return headCount_; }
  void ClearLog();

 private:
  void Serve(const httplib::Request& request, httplib::Response& response);
  std::size_t RecordGet(const ServedGet& get);
  void AddSent(std::size_t record, std::int64_t bytes);

  const std::int64_t size_;
  const std::uint32_t seed_;
  std::atomic<bool> rangesIgnored_{false};
  std::atomic<bool> acceptRangesNone_{false};
  std::atomic<bool> lengthHidden_{false};
  std::atomic<bool> headRefused_{false};
  std::atomic<std::int64_t> bytesPerSecond_{0};
  std::atomic<std::int64_t> bytesSent_{0};
  std::atomic<int> headCount_{0};

  mutable std::mutex mutex_;
  int cutResponses_ = 0;
  std::int64_t cutAfter_ = 0;
  int failRequests_ = 0;
  int failStatus_ = 503;
  std::string contentMd5_;
  std::vector<ServedGet> gets_;
};

}  // namespace kit
