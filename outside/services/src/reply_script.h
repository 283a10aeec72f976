// The script in force and where each route is in its replies. The file is looked at on every
// request and read again when it changed, so a running test can change what comes next; a script
// that cannot be used leaves the one in force and says so on stderr. Safe from every thread.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "script.h"

namespace services {

// What a request gets: the reply and, from a files route, where its file is.
struct Turn {
  Reply reply;
  std::string folder;  // empty: the reply's own status, headers and body
  std::string name;    // the request path after the route's prefix, as sent
};

class ReplyScript {
 public:
  explicit ReplyScript(std::string path);

  // Reads the file for the first time; the error when it cannot be used.
  std::string Load();
  // The turn of the first route that takes the request; nothing when no route does. A newly read
  // script starts every route at its first reply.
  std::optional<Turn> Next(const std::string& method, const std::string& path, const QueryParameters& query,
                           const std::string& body, const std::function<bool(const BodySignature&)>& signedWith);

 private:
  // What tells one version of the file from another: a rewrite changes its size or times, a new
  // file renamed over it changes its inode.
  struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Version& other) const;
  };

  // Reads the file when its version is not the one last read; the error when it cannot be used.
  std::string ReadIfChanged();

  const std::string path_;
  std::mutex mutex_;
  Script script_;
  std::vector<size_t> next_;  // per route, the index of its next reply
  std::optional<Version> lastRead_;
};

}  // namespace services
