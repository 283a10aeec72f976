/*
 * Downloads notice icons on a single worker thread, newest request first. Fetch numbers each
 * request, replaces any pending one and closes the socket of a running download so the newest can
 * start. The worker takes the pending request, drops it if a newer one arrived or a stop was
 * asked, downloads it and posts doneMessage with the request's number only on success. The
 * receiving window asks IsLatest so a late icon is not shown. pending_, latest_ and running_ are
 * read and written only under the stop signal's lock.
 */
#include "core/app/push/push_icon_fetcher.h"

#include <utility>

#include "support/net/http_downloader.h"
#include "support/text/compare_no_case.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxUrlChars = 260;

}  // namespace

bool IsFetchableIconUrl(const std::string& url) {
  // Only http or https links of at most 260 characters, in any letter case, are fetched.
  return url.size() <= kMaxUrlChars && (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"));
}

PushIconFetcher::PushIconFetcher(HWND window, UINT doneMessage) : window_(window), doneMessage_(doneMessage) {
  // Left without a worker when none can be made: Fetch refuses.
  worker_.Start([this] { Run(); });
}

PushIconFetcher::~PushIconFetcher() {
  // First: a download that registers after the cut-off below sees the request and does not start.
  worker_.RequestStop();
  {
    StopSignal::Lock lock = worker_.signal().Guard();
    pending_.reset();
    if (running_) running_->CloseSocket();
  }
  worker_.Join();
}

std::uint32_t PushIconFetcher::Fetch(const std::string& url, const std::wstring& path) {
  // Zero means refused; IsLatest never accepts it.
  if (!IsFetchableIconUrl(url) || !worker_.joinable()) return 0;
  std::uint32_t number = 0;
  {
    StopSignal::Lock lock = worker_.signal().Guard();
    number = ++latest_;
    pending_ = Request{number, url, path};
    // Closing the socket makes the running download fail early, so its icon is not posted and the
    // worker moves on to this request.
    if (running_) running_->CloseSocket();
  }
  worker_.signal().Wake();
  return number;
}

bool PushIconFetcher::IsLatest(std::uint32_t number) const {
  StopSignal::Lock lock = worker_.signal().Guard();
  return number != 0 && number == latest_;
}

void PushIconFetcher::Run() {
  while (std::optional<Request> request = Next()) {
    // The request number goes in wParam for IsLatest; a failed or cut-off download posts nothing.
    if (Download(*request)) PostMessageW(window_, doneMessage_, request->number, 0);
  }
}

std::optional<PushIconFetcher::Request> PushIconFetcher::Next() {
  StopSignal::Lock lock = worker_.signal().Guard();
  // Wait returns false once a stop is requested, which ends the worker's loop.
  if (!worker_.signal().Wait(lock, [this] { return pending_.has_value(); })) return std::nullopt;
  std::optional<Request> request = std::move(pending_);
  pending_.reset();
  return request;
}

bool PushIconFetcher::Download(const Request& request) {
  // A fresh downloader per icon: each notice fetches its icon whole, never resuming the last one.
  HttpDownloader downloader;
  {
    StopSignal::Lock lock = worker_.signal().Guard();
    // A request superseded between Next and here is dropped without opening a connection.
    if (worker_.signal().requested() || request.number != latest_) return false;
    // Points at a local object, so it is cleared under the lock before Download returns; Fetch and
    // the destructor close its socket only while it is set.
    running_ = &downloader;
  }
  const bool done =
      downloader.Init(nullptr, 1.0, 0) && downloader.Download(AnsiToWide(request.url).c_str(), request.path.c_str());
  StopSignal::Lock lock = worker_.signal().Guard();
  running_ = nullptr;
  return done;
}

}  // namespace GAMELAUNCHER
