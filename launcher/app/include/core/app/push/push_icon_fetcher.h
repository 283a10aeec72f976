// Fetches the push window's icon on a worker of its own, so that the UI thread never waits on a
// URL the game supplies. Only http and https URLs of at most 260 characters are fetched: any other
// text could make the downloader read a local file or another scheme's resource.
//
// The newest request wins: one still waiting is replaced, one under way is cut off. When a fetch
// succeeds, the worker posts doneMessage to the window with the request's number as wParam; the
// window applies the icon only when that number is still the latest (IsLatest).
//
// Threads: Fetch, IsLatest and the destructor are called on the owner's (UI) thread. The
// constructor starts the owned worker; the destructor cuts off a running fetch, stops the worker
// and joins it. A worker that could not be started refuses every fetch. The request state is
// guarded by the worker's stop signal, whose waits a new request wakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/threads/owned_worker.h"
#include "windows.h"

namespace GAMELAUNCHER {

class HttpDownloader;

// An http or https URL (scheme without case) of at most 260 characters.
bool IsFetchableIconUrl(const std::string& url);

class PushIconFetcher {
 public:
  PushIconFetcher(HWND window, UINT doneMessage);
  ~PushIconFetcher();
  PushIconFetcher(const PushIconFetcher&) = delete;
  PushIconFetcher& operator=(const PushIconFetcher&) = delete;

  // Queues the download of url (system code page) to path; its number, or 0 when it is refused.
  std::uint32_t Fetch(const std::string& url, const std::wstring& path);
  bool IsLatest(std::uint32_t number) const;

 private:
  struct Request {
    std::uint32_t number = 0;
    std::string url;
    std::wstring path;
  };

  void Run();
  // The next request, or nothing once stopping.
  std::optional<Request> Next();
  bool Download(const Request& request);

  const HWND window_;
  const UINT doneMessage_;
  // Under the worker's signal lock:
  std::optional<Request> pending_;
  HttpDownloader* running_ = nullptr;  // the worker's download under way, to cut it off
  std::uint32_t latest_ = 0;
  OwnedWorker worker_{{L"push icon fetcher", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
