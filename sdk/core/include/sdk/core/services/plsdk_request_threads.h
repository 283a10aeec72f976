// The owner of a service's request threads: each request runs on a thread of its own that this
// owner keeps until it joins it. Threads that have finished are joined as new requests start, so
// a long run of requests holds no more threads than are running.
//
// stop() closes the owner (start refuses until reopen()), asks every request in flight to end
// (Request::abortRequested, which the HTTP client polls about once a second) and joins the ones
// that end within Limits::stopWait. From stop's first step on, no request's callback starts
// (Request::deliver refuses); a callback that had already started is waited for within the same
// bound. A request that outlives the bound stays owned and is joined by a later start or stop.
//
// A stop called on a request's own thread (a host callback that shuts the SDK down) does not wait
// for that thread: it marks it asked to end like the others, and the thread, once its callback
// returns, is joined by the next start or stop. Its entry lives as long as the thread uses it, so
// nothing is used after it is freed; the service singletons that hold owners are never destroyed,
// so no owned thread is ever destroyed unjoined.
//
// Threads: every member may be called from any thread, request threads included. One mutex
// guards the entries; it is never held while a request's work or callback runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace PelmorSDKPC {

class PLSDKRequestThreads {
 public:
  struct Limits {
    // How long stop waits for the requests in flight to end.
    std::chrono::milliseconds stopWait{3000};
  };

  struct Entry;

  // What a request's work is handed on its thread.
  class Request {
   public:
    bool abortRequested() const;
    // The same question as a function the HTTP client's options can hold.
    std::function<bool()> abortCheck() const;
    // Calls callback, with no lock held, unless the request has been asked to end; true when it
    // was called.
    bool deliver(const std::function<void()>& callback);

   private:
    friend class PLSDKRequestThreads;
    Request(PLSDKRequestThreads& owner, std::shared_ptr<Entry> entry) : owner_(owner), entry_(std::move(entry)) {}

    PLSDKRequestThreads& owner_;
    std::shared_ptr<Entry> entry_;
  };

  using Work = std::function<void(Request&)>;

  PLSDKRequestThreads();
  explicit PLSDKRequestThreads(Limits limits);
  // Stops, then joins whatever still runs, without a bound. Never called on a request thread.
  ~PLSDKRequestThreads();
  PLSDKRequestThreads(const PLSDKRequestThreads&) = delete;
  PLSDKRequestThreads& operator=(const PLSDKRequestThreads&) = delete;

  // Runs work on a new thread, after joining the finished ones. False, and nothing runs, while
  // the owner is stopped. A thread that cannot be made throws, as std::thread does.
  bool start(Work work);
  void stop();
  // Takes requests again after a stop.
  void reopen();
  // Threads started and not yet joined.
  std::size_t liveCount() const;

 private:
  void run(const std::shared_ptr<Entry>& entry, Work& work);
  // The finished entries, taken out of the list; the caller joins them with no lock held.
  std::list<std::shared_ptr<Entry>> takeFinished();

  const Limits limits_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // an entry finished or left its callback
  std::list<std::shared_ptr<Entry>> entries_;
  bool closed_ = false;
};

}  // namespace PelmorSDKPC
