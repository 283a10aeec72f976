/*
 * HttpDownloader fetches one URL into a file with libcurl and continues a partial file with a
 * Range request. Init creates the easy handle and must come before each Download, since Perform
 * ends with Close, which frees it. Download takes the resume offset from savedDone_ when the URL
 * and path match the last try or SetResumeState, PrepareFile opens and positions the file, and
 * Perform runs the transfer. The Callbacks write the body, check the first answer against the
 * offset, report progress and record the socket so CloseSocket can break a transfer. savedDone_
 * survives Close and carries the resume point between tries.
 */
#include "support/net/http_downloader.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "internal/content_range.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/net/curl_handles.h"
#include "support/net/curl_tls.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Longest URL or path text kept for the resume match.
constexpr std::size_t kRememberedChars = 260;
// 4 GiB: a partial file this large or larger is not resumed.
constexpr std::int64_t kMaxResumeOffset = std::int64_t{4} << 30;
// Speed is sampled, with a forced progress report, at most every 500 ms.
constexpr DWORD kSpeedSampleMs = 500;
constexpr int kPercentKind = 1;
// A transfer slower than 50 bytes a second for 1000 seconds is given up.
constexpr long kLowSpeedBytes = 50;
constexpr long kLowSpeedSeconds = 1000;
// Set after ApplyTransferPolicy in Perform, so it replaces the policy's redirect limit for
// downloads.
constexpr long kDownloadMaxRedirects = 9;

CURL* Curl(void* handle) { return static_cast<CURL*>(handle); }

std::wstring Remembered(const std::wstring& text) { return text.substr(0, kRememberedChars); }

}  // namespace

// Static functions libcurl calls with the downloader as context.
struct HttpDownloader::Callbacks {
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* context) {
    auto* self = static_cast<HttpDownloader*>(context);
    const std::size_t bytes = size * count;
    // An error page is read to the end and dropped: it is not the file.
    if (self->ResponseStatus() >= 400) return bytes;
    // Only the first block is checked: by then the status and headers of the final answer are
    // known. Returning 0 makes libcurl end the transfer with a write error.
    if (self->firstBlock_) {
      self->firstBlock_ = false;
      if (!self->StartOverIfRangeIgnored()) return 0;
      if (!self->AnswerFitsTheFile()) return 0;
    }
    DWORD written = 0;
    // A short write also ends the transfer, as libcurl sees fewer bytes taken than given.
    if (!WriteFile(self->file_, data, static_cast<DWORD>(bytes), &written, nullptr)) return 0;
    return written;
  }

  // libcurl counts only this transfer, so the resume offset is added to give file positions:
  // resuming at 1000 with 500 of 4000 received gives 1500 of 5000. now_ keeps the transfer's own
  // count.
  static int Progress(void* context, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* self = static_cast<HttpDownloader*>(context);
    // A zero size or count means nothing is known yet, and an error page is not progress.
    if (!self->curl_ || total <= 0 || now <= 0) return 0;
    if (self->ResponseStatus() >= 400) return 0;
    // Sizes that the file's count cannot hold are not believed (checked before adding).
    if (total > std::numeric_limits<std::int64_t>::max() - self->resumeOffset_) return 0;
    self->totalBytes_ = self->resumeOffset_ + total;
    self->doneBytes_ = self->resumeOffset_ + now;
    self->savedDone_ = self->doneBytes_;
    self->savedTotal_ = self->totalBytes_;
    self->total_ = static_cast<double>(self->totalBytes_);
    self->now_ = static_cast<double>(now);
    curl_off_t speed = 0;
    curl_easy_getinfo(Curl(self->curl_), CURLINFO_SPEED_DOWNLOAD_T, &speed);
    const DWORD tick = GetTickCount();
    // The unsigned tick difference stays right across GetTickCount wrap-around.
    if (tick - self->speedTick_ >= kSpeedSampleMs) {
      self->speed_ = static_cast<double>(speed);
      self->speedTick_ = tick;
      self->ReportProgress(self->doneBytes_, self->totalBytes_, self->speed_, true);
    }
    // Sent on every call; ReportProgress drops it unless the shown value changed.
    self->ReportProgress(self->doneBytes_, self->totalBytes_, self->speed_, false);
    // OnSpeed gets libcurl's current speed on every call, not the sampled one.
    if (self->listener_) self->listener_->OnSpeed(static_cast<double>(speed));
    return 0;
  }

  // The transfer's socket is recorded so that CloseSocket can shut it down.
  static curl_socket_t OpenSocket(void* context, curlsocktype, curl_sockaddr* address) {
    auto* self = static_cast<HttpDownloader*>(context);
    // SOCK_CLOEXEC keeps the descriptor out of programs the process starts. Each new connection
    // overwrites socket_, so only the latest is recorded.
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    std::lock_guard<std::mutex> lock(self->socketMutex_);
    self->socket_ = socket;
    return socket;
  }

  static int CloseSocket(void* context, curl_socket_t socket) {
    auto* self = static_cast<HttpDownloader*>(context);
    std::lock_guard<std::mutex> lock(self->socketMutex_);
    // The record is cleared only when the closed socket is the recorded one.
    if (self->socket_ == socket) self->socket_ = -1;
    return close(socket);
  }
};

HttpDownloader::HttpDownloader() = default;

HttpDownloader::~HttpDownloader() { Close(); }

void HttpDownloader::SetDefaultHeaders(const std::map<std::string, std::string>& headers) { defaultHeaders_ = headers; }

// Close resets resumeOffset_ but keeps savedDone_ and the remembered URL and path, so a failed
// download can still resume after a new Init.
bool HttpDownloader::Init(DownloadListener* listener, const double& progressScale, const int& progressOffset) {
  listener_ = listener;
  progressScale_ = progressScale;
  progressOffset_ = progressOffset;
  errorCode_ = 0;
  serverError_ = false;
  Close();
  curl_ = curl_easy_init();
  if (!curl_) return false;
  curl_easy_setopt(Curl(curl_), CURLOPT_WRITEFUNCTION, Callbacks::Write);
  return true;
}

// The same URL and path as last time resume from the saved count, and any other pair starts at
// zero. The remembered text is cut to kRememberedChars, so only texts within that length can
// match.
bool HttpDownloader::Download(const wchar_t* url, const wchar_t* path) {
  const std::wstring urlText = url ? url : L"";
  const std::wstring pathText = path ? path : L"";
  if (urlText == lastUrl_ && pathText == lastPath_) {
    resumeOffset_ = savedDone_;
  } else {
    lastUrl_ = Remembered(urlText);
    lastPath_ = Remembered(pathText);
    savedDone_ = 0;
    resumeOffset_ = 0;
  }
  url_ = urlText;
  path_ = pathText;
  // Without Init there is no handle: the error is reported and the file is not touched.
  if (!curl_) {
    errorCode_ = CURLE_FAILED_INIT;
    errorText_ = curl_easy_strerror(CURLE_FAILED_INIT);
    return false;
  }
  const std::wstring folder = GetDirectoryOfPath(path_);
  // A folder that cannot be made shows up when the file cannot be opened.
  if (!folder.empty() && !DirectoryExists(folder)) CreateDirectoryTree(folder);
  if (!PrepareFile()) return false;
  return Perform();
}

bool HttpDownloader::PrepareFile() {
  // A fresh download deletes any old file first; OPEN_ALWAYS then creates it or opens what is
  // left.
  if (resumeOffset_ == 0) DeleteFileW(path_.c_str());
  file_ =
      CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    errorCode_ = static_cast<int>(GetLastError());
    return false;
  }
  if (resumeOffset_ == 0) return true;
  LARGE_INTEGER size{};
  // Resumes only when the file's size equals the offset exactly and is under 4 GiB; an offset of
  // 1000 with a 1200-byte file starts over. The pointer is at 0 after opening, so SetEndOfFile
  // empties the file.
  if (!GetFileSizeEx(file_, &size) || size.QuadPart != resumeOffset_ || resumeOffset_ >= kMaxResumeOffset) {
    // The file is not what the saved count describes: start over.
    SetEndOfFile(file_);
    resumeOffset_ = 0;
    savedDone_ = 0;
    return true;
  }
  LARGE_INTEGER offset{};
  offset.QuadPart = resumeOffset_;
  // Writes continue at the end of the part already held.
  if (!SetFilePointerEx(file_, offset, nullptr, FILE_BEGIN)) {
    savedDone_ = 0;
    errorCode_ = static_cast<int>(GetLastError());
    return false;
  }
  return true;
}

// Runs the transfer on the handle from Init and ends with Close on every path. A refused range, a
// libcurl error or a status of 400 or more returns false with errorCode_ and errorText_ set.
bool HttpDownloader::Perform() {
  CURL* curl = Curl(curl_);
  CurlHeaderList headers;
  for (const auto& [key, value] : defaultHeaders_) {
    // Each value is appended to its key as is, so any separator belongs in the stored text.
    if (!key.empty()) AppendHeaderLine(headers, key + value);
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, Callbacks::OpenSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, Callbacks::CloseSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
  const std::string url = WideToUtf8(url_);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // A policy failure is kept and stops perform below; the other options are still set.
  CURLcode result = ApplyTransferPolicy(curl);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kDownloadMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Callbacks::Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const std::string range = std::to_string(resumeOffset_) + "-";
  // libcurl sends this as "bytes=1000-" when resuming at 1000.
  if (resumeOffset_ > 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  firstBlock_ = true;
  rangeRefused_ = false;
  startTick_ = GetTickCount();
  // Kept because StartOverIfRangeIgnored may reset resumeOffset_ during the transfer.
  const std::int64_t askedFrom = resumeOffset_;
  if (result == CURLE_OK) result = curl_easy_perform(curl);
  // An answer without a body is judged too.
  if (result == CURLE_OK && firstBlock_) AnswerFitsTheFile();
  // This replaces the write error that Write's refusal caused.
  if (rangeRefused_) {
    // The file holds what it held before: the next try may resume from there again.
    result = CURLE_RANGE_ERROR;
    savedDone_ = askedFrom;
  }
  lastResult_ = result;
  // Close leaves savedDone_ as Progress last set it, so the next Download of the same pair resumes
  // there.
  if (result != CURLE_OK) {
    errorCode_ = result;
    errorText_ = result == CURLE_ABORTED_BY_CALLBACK ? "User cancel current download thread! (" + WideToAnsi(url_) + ")"
                                                     : std::string(curl_easy_strerror(result));
    Close();
    return false;
  }
  long status = 0;
  lastResult_ = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // A status below 400 counts as success, and so does a status that cannot be read.
  if (lastResult_ != CURLE_OK || status < 400) {
    // Nothing is left to resume: the same download again starts afresh.
    savedDone_ = 0;
    Close();
    return true;
  }
  errorCode_ = static_cast<int>(status);
  serverError_ = true;
  // The text uses the offset before Close resets it.
  errorText_ =
      FormatA("下载服务器出错.(%d) Range: %lld- ", static_cast<int>(status), static_cast<long long>(resumeOffset_));
  // With no offset the file holds nothing, since Write dropped the error page, so it is removed; a
  // resumed file keeps its earlier part for a later try.
  const bool holdsNothing = resumeOffset_ == 0;
  Close();
  if (holdsNothing) DeleteFileW(path_.c_str());
  return false;
}

// 0 when there is no handle or no answer yet.
long HttpDownloader::ResponseStatus() const {
  long status = 0;
  if (curl_) curl_easy_getinfo(Curl(curl_), CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// A server that answers a resume with 200 sends the whole file, so the file is emptied, written
// from the start, and progress counts from zero. false, when the file cannot be reset, ends the
// transfer.
bool HttpDownloader::StartOverIfRangeIgnored() {
  if (resumeOffset_ == 0 || ResponseStatus() != 200) return true;
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file_)) return false;
  resumeOffset_ = 0;
  return true;
}

bool HttpDownloader::AnswerFitsTheFile() {
  // Only a 206 answer is checked, against the Content-Range of the last request: at offset 1000,
  // "bytes 1000-4999/5000" with a length of 4000 fits, while "bytes 0-4999/5000" is refused.
  if (ResponseStatus() != 206) return true;
  curl_header* header = nullptr;
  const bool named = curl_easy_header(Curl(curl_), "Content-Range", 0, CURLH_HEADER, -1, &header) == CURLHE_OK;
  const std::optional<ContentRange> range = named ? ParseContentRange(header->value) : std::nullopt;
  curl_off_t length = -1;
  curl_easy_getinfo(Curl(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // Only "from where the file ends, to the end": any other part would be written in the wrong
  // place or leave the file short.
  const bool fits = range && range->first == resumeOffset_ && (range->total < 0 || range->last == range->total - 1) &&
                    (length < 0 || length == range->last - range->first + 1);
  rangeRefused_ = !fits;
  return fits;
}

// Percent is capped at 100, scaled, floored, then shifted by the offset: 250 of 1000 with scale
// 0.5 and offset 50 gives 25%, value 12, reported as 62. A value equal to the last one is dropped
// unless forced, and lastProgress_ keeps it without the offset. An unknown total reports 0, and a
// scale of 0 or less reports nothing.
void HttpDownloader::ReportProgress(std::int64_t done, std::int64_t total, double speed, bool forced) {
  if (total <= 0) {
    if (listener_) listener_->OnPercent(0, kPercentKind);
    return;
  }
  if (progressScale_ <= 0) return;
  const int percent = std::min(100, static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100));
  const int value = static_cast<int>(std::floor(percent * progressScale_));
  if (value == lastProgress_ && !forced) return;
  if (listener_) {
    listener_->OnPercent(value + progressOffset_, kPercentKind);
    listener_->OnProgress(value + progressOffset_, done, total, speed, forced);
  }
  lastProgress_ = value;
}

// Frees the handle and file but keeps savedDone_, savedTotal_ and the remembered URL and path,
// which carry the resume point.
void HttpDownloader::Close() {
  resumeOffset_ = 0;
  lastResult_ = 0;
  if (curl_) {
    curl_easy_cleanup(Curl(curl_));
    curl_ = nullptr;
  }
  CloseFile();
}

void HttpDownloader::CloseFile() {
  // Does nothing when no file is open, so it can run again after Close.
  if (file_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
}

// Seeds the resume data from a file already on disk so that the next Download of the same URL and
// path continues from its size. Empty arguments, a missing file, a folder, an empty file or one
// larger than a positive expectedTotal leave the state unchanged.
void HttpDownloader::SetResumeState(const wchar_t* url, const wchar_t* path, std::int64_t expectedTotal) {
  if (!url || !path || !*url || !*path) return;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
  // The 64-bit size is built from its two 32-bit halves.
  const std::int64_t size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (size <= 0 || (expectedTotal > 0 && expectedTotal < size)) return;
  lastUrl_ = Remembered(url);
  lastPath_ = Remembered(path);
  savedDone_ = size;
  savedTotal_ = expectedTotal;
}

// Picks the largest unit the speed exceeds, in steps of 1024: 1536 bytes a second gives
// "1.50KB/s". speed_ itself is divided, so it holds the scaled figure until Progress takes the
// next sample.
std::string HttpDownloader::GetSpeedText() {
  const char* unit = "byte";
  if (speed_ > static_cast<double>(1 << 30)) {
    unit = "G";
    speed_ /= static_cast<double>(1 << 30);
  } else if (speed_ > static_cast<double>(1 << 20)) {
    unit = "M";
    speed_ /= static_cast<double>(1 << 20);
  } else if (speed_ > 1024) {
    unit = "KB";
    speed_ /= 1024;
  }
  return FormatA("%.2f%s/s", speed_, unit);
}

void HttpDownloader::CloseSocket() {
  // Shut down only: libcurl still owns the descriptor and closes it itself, so the number is
  // never closed twice or reused under its feet.
  std::lock_guard<std::mutex> lock(socketMutex_);
  // socket_ is -1 when no connection is recorded.
  if (socket_ != -1) shutdown(socket_, SHUT_RDWR);
}

}  // namespace GAMELAUNCHER
