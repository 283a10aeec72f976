// The segmented downloader: one remote file fetched over parallel byte ranges into a data file
// beside the target, resumable through an index file, checked and renamed at the end. One object
// per file; set its options, start, and wait on the returned future.
//
// Threads: stop(), pause(), resume(), state(), futureResult(), originFileSize(), url() and
// targetFilePath() may be called from any thread at any time, also while start() replaces the
// run. The setters and start() belong to one thread of the caller's choice; a run reads the
// options without a lock, so the setters that are not refused while running are called only
// while no run goes on.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "segdl/event.h"
#include "segdl/limits.h"
#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

class Downloader {
 public:
  // libcurl's global set-up, once per process; later calls do nothing, even after GlobalUnInit.
  static void GlobalInit();
  static void GlobalUnInit();

  Downloader();
  // Waits until a running download's task has ended (it does not stop it).
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  std::shared_future<Result> start(const std::string& url, const std::string& targetFilePath,
                                   std::function<void(Result)> resultFunctor,
                                   std::function<void(int64 total, int64 downloaded)> progressFunctor,
                                   std::function<void(int64 bytesPerSecond)> realtimeSpeedFunctor);
  void stop();
  void pause();
  void resume();
  DownloadState state() const;
  std::shared_future<Result> futureResult();
  int64 originFileSize() const;
  std::string url() const;
  std::string targetFilePath() const;

  Result setThreadNum(int threadNum);
  Result setDiskCacheSize(int bytes);
  Result setMaxDownloadSpeed(int bytesPerSecond);
  Result setMinDownloadSpeed(int bytesPerSecond, int durationSeconds);
  Result setNetworkConnectionTimeout(int milliseconds);
  Result setFetchFileInfoRetryTimes(int times);
  Result setFetchFileInfoHeadMethod(bool head);
  Result setContentMd5Enabled(bool enabled);
  Result setRedirectedUrlCheckEnabled(bool enabled);
  Result setTmpFileExpiredTime(int seconds);
  Result setSlicePolicy(SlicePolicy policy, int64 value);
  Result setHashVerifyPolicy(HashVerifyPolicy policy, HashType type, const std::string& value);
  Result setHttpHeaders(const std::multimap<std::string, std::string>& headers);
  Result setProxy(const std::string& proxy);
  Result setStopEvent(Event* stopEvent);
  Result setUncompletedSliceSavePolicy(UncompletedSliceSavePolicy policy);
  // A PEM file of the authorities TLS peers are checked against, a path in the launcher's path
  // rules; empty (the default) keeps the bundle the launcher's configuration names, or else the
  // system's store.
  Result setCaBundle(const std::string& path);
  // Refused while running; a value <= 0 keeps the default of that limit (a negative one for the
  // unknown-size bounds: margin 0 and limit 0 are taken).
  Result setLimits(const Limits& limits);
  void setVerboseOutput(std::function<void(const std::string&)> verboseFunctor);

  int threadNum() const;
  int diskCacheSize() const;
  int maxDownloadSpeed() const;
  int minDownloadSpeed() const;
  int minDownloadSpeedDuration() const;
  int networkConnectionTimeout() const;
  int fetchFileInfoRetryTimes() const;
  bool fetchFileInfoHeadMethod() const;
  bool contentMd5Enabled() const;
  bool redirectedUrlCheckEnabled() const;
  int tmpFileExpiredTime() const;
  void slicePolicy(SlicePolicy& policy, int64& value) const;
  void hashVerifyPolicy(HashVerifyPolicy& policy, HashType& type, std::string& value) const;
  std::multimap<std::string, std::string> httpHeaders() const;
  std::string proxy() const;
  Event* stopEvent() const;
  UncompletedSliceSavePolicy uncompletedSliceSavePolicy() const;
  std::string caBundle() const;
  Limits limits() const;

 private:
  struct Impl;
  bool running() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace segdl
