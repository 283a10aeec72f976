/*
 * HttpClient runs one blocking libcurl request at a time (a GET, a POST or a multipart POST) and
 * keeps the response body in memory up to a limit. Each public request goes Begin, then stores its
 * request state, then MayStart, one Transfer method and Finish. The busy_ flag set in Begin and
 * cleared only in Finish keeps a second request from starting on the same client. Headers, POST
 * time limits, the cancel check and the response limit persist across requests, while Reset drops
 * per-request data. Results are mapped to kHttp codes, except PingUrl, which returns libcurl's own
 * code.
 */
#include "support/net/http_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <utility>

#include "internal/native_path.h"
#include "support/log/launcher_log.h"
#include "support/net/curl_handles.h"
#include "support/net/curl_tls.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Every code not listed, including the write error that AppendBody causes on an oversized body,
// becomes kHttpOtherFailure.
int MapCurlResult(int result) {
  switch (result) {
    case CURLE_OK:
      return kHttpOk;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:  // only the cancel check aborts
      return kHttpTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
      return kHttpHostNotResolved;
    case CURLE_COULDNT_CONNECT:
      return kHttpConnectFailed;
    case CURLE_HTTP_RETURNED_ERROR:
      return kHttpStatusError;
    default:
      return kHttpOtherFailure;
  }
}

// Empty names are skipped and each line is sent as "Name: value"; a line libcurl cannot append is
// dropped, and the map sends headers sorted by name.
CurlHeaderList BuildHeaderList(const std::map<std::string, std::string>& headers) {
  CurlHeaderList list;
  for (const auto& [name, value] : headers) {
    if (!name.empty()) AppendHeaderLine(list, name + ": " + value);
  }
  return list;
}

// A true answer from the check makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which
// MapCurlResult reports as kHttpTimedOut.
int AskCancelCheck(void* check, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<const PostCancelCheck*>(check))() ? 1 : 0;
}

// An empty check leaves progress callbacks off. libcurl keeps only the address of the check, so it
// must stay alive and unchanged until curl_easy_perform returns; every caller here passes the
// member postCancelCheck_.
void ApplyCancelCheck(CURL* curl, const PostCancelCheck& cancelCheck) {
  if (!cancelCheck) return;
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AskCancelCheck);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelCheck);
}

// Connect time-out and stall limit end a request whose server never answers; the total limit and
// the cancel check end one whose server trickles.
void ApplyPostBounds(CURL* curl, long connectSeconds, long stallSeconds, std::chrono::milliseconds total,
                     const PostCancelCheck& cancelCheck) {
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
  // A stall is a rate under 1 byte a second kept up for stallSeconds.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  // The total limit is passed as whole milliseconds, for example 90 seconds as 90000.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
  ApplyCancelCheck(curl, cancelCheck);
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { Reset(); }

// An empty URL is refused before busy_ is touched; otherwise exchange sets busy_ and fails if it
// was already set, so a refused call leaves the running request alone. Per-request data is cleared
// so nothing from the last request carries over.
bool HttpClient::Begin(const std::string& url) {
  if (url.empty() || busy_.exchange(true)) return false;
  Reset();
  url_ = url;
  responseTooLong_ = false;
  return true;
}

// An over-limit body is logged and dropped. response is written only when a body was kept, so
// after an empty or dropped body the caller's string keeps what it held. Releasing busy_ here lets
// the next Begin succeed.
int HttpClient::Finish(int curlResult, std::string& response) {
  if (responseTooLong_) {
    WriteLog(L"[http] a response past %llu bytes was refused.", static_cast<unsigned long long>(responseLimit_));
    response_.clear();
  }
  if (!response_.empty()) response = response_;
  busy_ = false;
  return MapCurlResult(curlResult);
}

int HttpClient::Get(const std::string& url, std::string& response, const std::wstring&, const std::string& cookie,
                    int timeoutSeconds) {
  if (!Begin(url)) return kHttpOtherFailure;
  cookie_ = cookie;
  // A cancel check that already answers true skips the transfer, and the result is reported as if
  // the callback had aborted it.
  return Finish(MayStart() ? TransferGet(timeoutSeconds) : CURLE_ABORTED_BY_CALLBACK, response);
}

int HttpClient::Post(const std::string& url, const std::string& body, std::string& response, const std::string& cookie,
                     const int& timeout) {
  if (!Begin(url)) return kHttpOtherFailure;
  cookie_ = cookie;
  // Copied into body_, which libcurl reads in place during TransferPost.
  body_ = body;
  timeout_ = timeout;
  return Finish(MayStart() ? TransferPost() : CURLE_ABORTED_BY_CALLBACK, response);
}

int HttpClient::PostMultipart(const std::string& url, const std::map<std::string, std::string>& fields,
                              const std::map<std::string, std::string>& files, std::string& response) {
  // No cookie is sent: Begin's Reset clears cookie_ and this path sets none.
  if (!Begin(url)) return kHttpOtherFailure;
  fields_ = fields;
  files_ = files;
  return Finish(MayStart() ? TransferMultipart() : CURLE_ABORTED_BY_CALLBACK, response);
}

// True when no check is set or the check does not ask to cancel.
bool HttpClient::MayStart() const { return !postCancelCheck_ || !postCancelCheck_(); }

// Clears only per-request data; headers_, the limits, the cancel check, body_ and url_ are kept.
void HttpClient::Reset() {
  response_.clear();
  cookie_.clear();
  files_.clear();
  fields_.clear();
}

// response_ stays after Finish until the next Begin, so the last body can be read again; false
// when it is empty.
bool HttpClient::TakeResponse(std::string& out) const {
  if (response_.empty()) return false;
  out = response_;
  return true;
}

void HttpClient::SetHeaders(const std::map<std::string, std::string>& headers) { headers_ = headers; }

// These bounds are applied to Post and PostMultipart only; Get takes its own timeoutSeconds.
void HttpClient::SetPostTimeouts(long connectSeconds, long stallSeconds, std::chrono::milliseconds total) {
  postConnectSeconds_ = connectSeconds;
  postStallSeconds_ = stallSeconds;
  postTotal_ = total;
}

void HttpClient::SetPostCancelCheck(PostCancelCheck check) { postCancelCheck_ = std::move(check); }

// The limit holds for every later request and is checked by AppendBody.
void HttpClient::SetResponseLimit(std::size_t bytes) { responseLimit_ = bytes; }

// Taking less than the block ends the transfer (a write error, result 6).
std::size_t HttpClient::AppendBody(char* data, std::size_t size, std::size_t count, void* self) {
  HttpClient& client = *static_cast<HttpClient*>(self);
  const std::size_t bytes = size * count;
  // The room left is compared with the block, so one oversized block is refused whole: with a
  // limit of 1000 and 900 bytes held, a 200-byte block sets the flag for Finish and ends the
  // transfer.
  if (bytes > client.responseLimit_ - client.response_.size()) {
    client.responseTooLong_ = true;
    return 0;
  }
  client.response_.append(data, bytes);
  return bytes;
}

int HttpClient::TransferGet(int timeoutSeconds) {
  CurlEasy curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  CurlHeaderList headers = BuildHeaderList(headers_);
  if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  // libcurl decodes gzip or deflate before AppendBody sees the bytes, so the limit counts decoded
  // bytes.
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
  // A policy that cannot be applied ends the request before any connection, with libcurl's code.
  CURLcode result = ApplyTransferPolicy(curl.get());
  if (result != CURLE_OK) return result;
  if (!cookie_.empty()) curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie_.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // -1 means no time limits. Otherwise the connection gets timeoutSeconds and the whole request
  // two seconds more: 10 gives 10 s to connect and 12 s in all.
  if (timeoutSeconds != -1) {
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds) + 2);
  }
  ApplyCancelCheck(curl.get(), postCancelCheck_);
  result = curl_easy_perform(curl.get());
  // Only GET failures are echoed to stderr.
  if (result != CURLE_OK) std::fprintf(stderr, "curl error: %d \n", static_cast<int>(result));
  return result;
}

int HttpClient::TransferPost() {
  CurlEasy curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  CurlHeaderList headers = BuildHeaderList(headers_);
  if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
  CURLcode result = ApplyTransferPolicy(curl.get());
  if (result != CURLE_OK) return result;
  // libcurl reads body_ in place without copying it, so body_ must stay unchanged until
  // curl_easy_perform returns; the explicit size lets the body hold zero bytes.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body_.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  if (!cookie_.empty()) curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie_.c_str());
  ApplyPostBounds(curl.get(), postConnectSeconds_, postStallSeconds_, postTotal_, postCancelCheck_);
  return curl_easy_perform(curl.get());
}

// form is freed when it leaves scope, on every return. Each field's text becomes a part, and each
// file entry names a part whose content libcurl reads from the given UTF-8 path. A part that
// cannot be added ends the request before connecting, and redirects are not followed on this path.
int HttpClient::TransferMultipart() {
  CurlEasy curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  CurlMime form(curl_mime_init(curl.get()));
  if (!form) return CURLE_OUT_OF_MEMORY;
  for (const auto& [name, content] : fields_) {
    curl_mimepart* part = curl_mime_addpart(form.get());
    if (!part) return CURLE_OUT_OF_MEMORY;
    curl_mime_name(part, name.c_str());
    curl_mime_data(part, content.data(), content.size());
  }
  for (const auto& [name, path] : files_) {
    curl_mimepart* part = curl_mime_addpart(form.get());
    if (!part) return CURLE_OUT_OF_MEMORY;
    curl_mime_name(part, name.c_str());
    // The UTF-8 path goes through wide text to the native path form that libcurl opens.
    const CURLcode added = curl_mime_filedata(part, NativePathOf(Utf8ToWide(path)).c_str());
    if (added != CURLE_OK) return added;
  }
  CurlHeaderList headers = BuildHeaderList(headers_);
  if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
  CURLcode result = ApplyTransferPolicy(curl.get());
  if (result != CURLE_OK) return result;
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, this);
  ApplyPostBounds(curl.get(), postConnectSeconds_, postStallSeconds_, postTotal_, postCancelCheck_);
  return curl_easy_perform(curl.get());
}

// CURLE_OK means some answer came within 10 s, whatever its HTTP status, since error statuses are
// not turned into failures here; the body is thrown away.
int PingUrl(const std::string& url) {
  CurlEasy curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  const CURLcode result = ApplyTransferPolicy(curl.get());
  if (result != CURLE_OK) return result;
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 10000L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, DiscardBody);
  return curl_easy_perform(curl.get());
}

}  // namespace GAMELAUNCHER
