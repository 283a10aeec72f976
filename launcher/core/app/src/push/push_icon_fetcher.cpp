/*
 * Downloads push-notice icons on one worker thread, and only the newest request counts. Fetch
 * numbers each request, replaces any pending one and closes the socket of a download in progress.
 * The worker takes the pending request, downloads it with a fresh HttpDownloader and, on success,
 * posts doneMessage with the request's number. IsLatest lets the receiver drop icons that a newer
 * Fetch has superseded. The destructor stops the worker, closing any running download, and joins
 * it.
 */
#include "core/app/push/push_icon_fetcher.h"

#include <system_error>
#include <utility>

#include "support/net/http_downloader.h"
#include "support/text/compare_no_case.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxUrlChars = 260;

}  // namespace

bool IsFetchableIconUrl(const std::string& url) {
  return url.size() <= kMaxUrlChars && (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"));
}

PushIconFetcher::PushIconFetcher(HWND window, UINT doneMessage) : window_(window), doneMessage_(doneMessage) {
  try {
    worker_ = std::thread(&PushIconFetcher::Run, this);
  } catch (const std::system_error&) {
    // Left without a worker: Fetch refuses.
  }
}

PushIconFetcher::~PushIconFetcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    pending_.reset();
    // The running download's socket is closed so the join need not wait for the rest of its
    // transfer.
    if (running_) running_->CloseSocket();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::uint32_t PushIconFetcher::Fetch(const std::string& url, const std::wstring& path) {
  // 0 means refused; numbering starts at 1, so 0 never passes IsLatest.
  if (!IsFetchableIconUrl(url) || !worker_.joinable()) return 0;
  std::uint32_t number = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    number = ++latest_;
    pending_ = Request{number, url, path};
    if (running_) running_->CloseSocket();
  }
  wake_.notify_all();
  return number;
}

bool PushIconFetcher::IsLatest(std::uint32_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return number != 0 && number == latest_;
}

void PushIconFetcher::Run() {
  // The loop ends when Next returns nothing, which happens only once stopping_ is set.
  while (std::optional<Request> request = Next()) {
    if (Download(*request)) PostMessageW(window_, doneMessage_, request->number, 0);
  }
}

std::optional<PushIconFetcher::Request> PushIconFetcher::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
  // A shutdown wins over a request still pending.
  if (stopping_) return std::nullopt;
  std::optional<Request> request = std::move(pending_);
  pending_.reset();
  return request;
}

bool PushIconFetcher::Download(const Request& request) {
  // A fresh downloader per icon: each notice fetches its icon whole, never resuming the last one.
  HttpDownloader downloader;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A request superseded between Next and here is skipped without downloading. running_ is set
    // under the lock so Fetch and the destructor can close its socket.
    if (stopping_ || request.number != latest_) return false;
    running_ = &downloader;
  }
  const bool done =
      downloader.Init(nullptr, 1.0, 0) && downloader.Download(AnsiToWide(request.url).c_str(), request.path.c_str());
  std::lock_guard<std::mutex> lock(mutex_);
  // running_ is cleared before the downloader goes out of scope, so no one calls CloseSocket on a
  // destroyed downloader.
  running_ = nullptr;
  return done;
}

}  // namespace GAMELAUNCHER
