// Fetches one URL into one local file over libcurl's easy interface, synchronously on the
// caller's thread. A second download of the same URL to the same path by the same object goes on
// from the bytes the file already holds, with a range request.
//
// Call Init before every Download (a download ends by releasing its transfer), then read the
// error code and text when it failed. Only CloseSocket may be called from another thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "support/net/download_listener.h"
#include "windows.h"

namespace GAMELAUNCHER {

class HttpDownloader {
 public:
  HttpDownloader();
  virtual ~HttpDownloader();
  HttpDownloader(const HttpDownloader&) = delete;
  HttpDownloader& operator=(const HttpDownloader&) = delete;

  // Request headers of every download, each sent as key + value: the key carries its own
  // separator ("User-Agent: ", or "Expect:" with an empty value to drop that header).
  void SetDefaultHeaders(const std::map<std::string, std::string>& headers);

  // Keeps the listener (may be null) and the mapping of 0-100 into progress * scale + offset,
  // clears the last error, closes an earlier transfer and prepares a new one. False when libcurl
  // cannot make a transfer.
  bool Init(DownloadListener* listener, const double& progressScale, const int& progressOffset);
  // True when the transfer completed with an HTTP status below 400. The path's folders are
  // created. On failure the error code is the Windows error of the file, libcurl's result, or
  // the HTTP status (then IsServerError). A 206 must hold the bytes from where the file ends to
  // the end of the remote file (Content-Range and Content-Length agreeing); any other answer
  // fails with CURLE_RANGE_ERROR and leaves the file as it was, to be resumed again. The file never receives an error
  // page: after a status of 400 or more it holds only the bytes kept for resuming (none: the file is removed).
  bool Download(const wchar_t* url, const wchar_t* path);
  // Ends the transfer: releases libcurl's handle and closes the file.
  void Close();
  // Primes resuming from a partial file of an earlier run: the next Download of this URL to this
  // path asks for the bytes after the file's. Nothing happens unless the file has bytes and
  // expectedTotal is unknown (negative), 0, or not below the file's size.
  void SetResumeState(const wchar_t* url, const wchar_t* path, std::int64_t expectedTotal);
  // The last sampled speed as "%.2f" and "G", "M", "KB" or "byte", then "/s"; the sample is
  // replaced by the value shown.
  std::string GetSpeedText();
  // Shuts the running transfer's connection down, which makes Download fail.
  void CloseSocket();

  int GetErrorCode() const { return errorCode_; }
  const std::string& GetErrorText() const { return errorText_; }
  bool IsServerError() const { return serverError_; }
  std::int64_t GetDoneBytes() const { return doneBytes_; }
  std::int64_t GetTotalBytes() const { return totalBytes_; }

 private:
  // libcurl's callbacks.
  struct Callbacks;
  friend struct Callbacks;

  // The file's ready for this transfer; false with the error code set when it is not.
  bool PrepareFile();
  bool Perform();
  long ResponseStatus() const;
  // The first block of a ranged request answered 200: the server sends the whole file.
  bool StartOverIfRangeIgnored();
  // A 206 must carry the bytes from the resume offset to the end of the file; false (and the
  // transfer refused) for any other range.
  bool AnswerFitsTheFile();
  void ReportProgress(std::int64_t done, std::int64_t total, double speed, bool forced);
  void CloseFile();

  int lastResult_ = 0;
  double total_ = 0;
  double now_ = 0;
  double speed_ = 0;
  DWORD startTick_ = 0;
  DWORD speedTick_ = 0;
  int lastProgress_ = 0;
  std::int64_t totalBytes_ = 0;
  std::int64_t doneBytes_ = 0;
  std::int64_t resumeOffset_ = 0;
  std::wstring url_;
  std::wstring path_;
  int errorCode_ = 0;
  std::string errorText_;
  bool serverError_ = false;
  double progressScale_ = 0;
  int progressOffset_ = 0;
  std::int64_t savedDone_ = 0;
  std::int64_t savedTotal_ = 0;
  std::wstring lastUrl_;
  std::wstring lastPath_;
  std::mutex socketMutex_;
  int socket_ = -1;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  void* curl_ = nullptr;  // libcurl's easy handle
  DownloadListener* listener_ = nullptr;
  std::map<std::string, std::string> defaultHeaders_;
  bool firstBlock_ = true;
  bool rangeRefused_ = false;
};

}  // namespace GAMELAUNCHER
