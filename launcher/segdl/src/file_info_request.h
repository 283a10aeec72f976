// The file-information request of a run: HEAD (or GET, its body dropped) of the URL with redirects
// followed. It runs on a multi handle of its own, so that a stop from another thread ends it at
// once, and it fails when the server sends nothing for the stall limit.
#pragma once

#include <curl/curl.h>

#include <string>

#include "file_info.h"
#include "options.h"
#include "support/net/curl_handles.h"

namespace segdl {

class FileInfoRequest {
 public:
  explicit FileInfoRequest(Options* options);
  FileInfoRequest(const FileInfoRequest&) = delete;
  FileInfoRequest& operator=(const FileInfoRequest&) = delete;

  // One attempt; false when it failed, fell silent or the run was stopped.
  bool fetch(const std::string& url, FileInfo& info);
  // From any thread: a running attempt looks at the stop events at once.
  void wake();

 private:
  Options* const options_;
  // Made before any thread may wake it, kept until the request's owner goes.
  const GAMELAUNCHER::CurlMulti multi_;
  GAMELAUNCHER::CurlEasy easy_;
};

}  // namespace segdl
