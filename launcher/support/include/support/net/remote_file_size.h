// The size of a remote file, asked with a HEAD request.
#pragma once

#include <atomic>

namespace GAMELAUNCHER {

// Bounds of one request; tests shorten them.
struct RemoteFileSizeLimits {
  long timeoutMs = 30000;  // the whole request: connecting, redirects and the answer
};

// Follows redirects; -1 when the server does not tell the length, answers 400 or more, or the
// request failed, ran past the limit or was cancelled.
//
// cancel may be null. Another thread may set it to true at any time; the request then ends within
// about a second and gives -1. The flag must outlive the call, and is only read.
double GetRemoteFileSize(const char* url, const std::atomic<bool>* cancel = nullptr,
                         const RemoteFileSizeLimits& limits = {});

}  // namespace GAMELAUNCHER
