// The launcher's synchronous HTTP client over libcurl's easy interface: GET, POST of a prepared
// body, and multipart/form-data POST. One request at a time per object, on the caller's thread.
// The HTTP status is not read: an error page is a completed transfer with the page as response.
// TLS peers and host names are verified (see http_tls_settings.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace GAMELAUNCHER {

// Results of the request operations.
constexpr int kHttpOk = 0;  // the transfer completed, whatever the HTTP status
constexpr int kHttpTimedOut = 1;
constexpr int kHttpHostNotResolved = 2;
constexpr int kHttpConnectFailed = 3;
constexpr int kHttpStatusError = 4;   // libcurl's HTTP error; no request asks libcurl for it
constexpr int kHttpOtherFailure = 6;  // empty URL, busy object, or any other libcurl failure

// Asked on the requesting thread while a request runs (POST or GET): whenever bytes move, and
// about once a second while none do (connecting included). True ends the transfer as timed out
// (result 1): callers use it for a deadline that is set while the request runs, such as a
// reporter's or a channel's stop. It must not block; it is not asked after the request returns.
using PostCancelCheck = std::function<bool()>;

class HttpClient {
 public:
  // Bounds of POST and multipart POST: seconds to connect, and seconds in which no byte moves
  // either way before the request ends as timed out. No total limit unless one is set, since a
  // server that keeps sending keeps the stall limit from ever ending the request.
  static constexpr long kPostConnectTimeoutSeconds = 30;
  static constexpr long kPostStallSeconds = 60;
  // The most bytes a response may hold once decoded (gzip, deflate): the answers read into memory
  // are small JSON texts, and a longer, endless or inflating body must not take the memory.
  static constexpr std::size_t kDefaultResponseLimitBytes = 1024 * 1024;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Every request: 6 at once for an empty URL or while a request runs on this object. Whatever
  // body arrived (also before a failure) replaces response; without a body response is left as
  // it was. A body past the response limit ends the request with 6 and is dropped.
  //
  // GET asking for gzip or deflate (decoded before it reaches the response), following
  // redirects. A timeout t other than -1 allows t seconds to connect and t + 2 for the whole
  // transfer; -1 sets no limit. The cancel check applies. The wide text is not read.
  int Get(const std::string& url, std::string& response, const std::wstring& unused, const std::string& cookie,
          int timeoutSeconds);
  // POST of the body as it is (libcurl's form-urlencoded content type), following redirects.
  // timeout is kept but not applied; the POST bounds and cancel check apply.
  int Post(const std::string& url, const std::string& body, std::string& response, const std::string& cookie,
           const int& timeout);
  // One text part per field, then one file part per file (part name to file path; libcurl picks
  // the file name and content type), each in map order. No redirects; the POST bounds and cancel
  // check apply.
  int PostMultipart(const std::string& url, const std::map<std::string, std::string>& fields,
                    const std::map<std::string, std::string>& files, std::string& response);

  // Clears response, cookie, files and fields; keeps URL, body, headers, timeout, POST bounds and
  // cancel check.
  void Reset();
  // False when the last response is empty; else copies it out.
  bool TakeResponse(std::string& out) const;
  // Extra request headers, sent as name + ": " + value; entries with an empty name are skipped.
  void SetHeaders(const std::map<std::string, std::string>& headers);
  // A total of zero sets no total limit; otherwise the whole POST, connecting included, ends as
  // timed out once it has run that long.
  void SetPostTimeouts(long connectSeconds, long stallSeconds,
                       std::chrono::milliseconds total = std::chrono::milliseconds::zero());
  // The response limit of the next requests (kDefaultResponseLimitBytes until set).
  void SetResponseLimit(std::size_t bytes);
  // An empty check (the default) is never asked. A check that holds before a request begins ends
  // it as timed out before any connection is made.
  void SetPostCancelCheck(PostCancelCheck check);

 private:
  bool Begin(const std::string& url);
  int Finish(int curlResult, std::string& response);
  int TransferGet(int timeoutSeconds);
  int TransferPost();
  int TransferMultipart();
  // False when the cancel check already holds.
  bool MayStart() const;
  static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* self);

  std::atomic<bool> busy_{false};
  std::string response_;
  std::string cookie_;
  std::string url_;
  std::string body_;
  int timeout_ = 0;
  std::map<std::string, std::string> headers_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> fields_;
  long postConnectSeconds_ = kPostConnectTimeoutSeconds;
  long postStallSeconds_ = kPostStallSeconds;
  std::chrono::milliseconds postTotal_{0};
  PostCancelCheck postCancelCheck_;
  std::size_t responseLimit_ = kDefaultResponseLimitBytes;
  bool responseTooLong_ = false;
};

// libcurl's result of one GET of the URL with 10 seconds to connect and 10 in all; the body is
// dropped.
int PingUrl(const std::string& url);

}  // namespace GAMELAUNCHER
