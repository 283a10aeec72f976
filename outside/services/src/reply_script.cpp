/*
 * Holds the parsed script and the next reply of each route under one mutex. Load reads the script
 * at start. Each Next first rereads the file when its stat differs from the version last read,
 * then gives the first route that takes the request. A failed reread keeps the previous script.
 */
#include "reply_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "posix/unique_fd.h"

namespace services {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool ReplyScript::Version::operator==(const Version& other) const {
  return device == other.device && inode == other.inode && size == other.size && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed);
}

ReplyScript::ReplyScript(std::string path) : path_(std::move(path)) {}

std::string ReplyScript::Load() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ReadIfChanged();
}

std::optional<Turn> ReplyScript::Next(const std::string& method, const std::string& path, const QueryParameters& query,
                                      const std::string& body,
                                      const std::function<bool(const BodySignature&)>& signedWith) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string error = ReadIfChanged();
  if (!error.empty())
    std::cerr << "services: " << path_ << " cannot be used, the script before stays: " << error << "\n";
  for (size_t i = 0; i < script_.routes.size(); ++i) {
    const Route& route = script_.routes[i];
    if (!route.Takes(method, path, query, body, signedWith)) continue;
    // For a files route the name is what follows the route's path in the request path.
    Turn turn{route.replies[next_[i]], route.folder, route.folder.empty() ? "" : path.substr(route.path.size())};
    // Replies go in order and the last one repeats: with 3 replies, requests get 0, 1, 2, 2, 2.
    if (next_[i] + 1 < route.replies.size()) ++next_[i];
    return turn;
  }
  return std::nullopt;
}

std::string ReplyScript::ReadIfChanged() {
  struct stat named {};
  // A script that vanishes after a good read is no error; the last one read stays in use.
  if (stat(path_.c_str(), &named) != 0) return lastRead_ ? "" : SystemError("cannot find the script");
  if (lastRead_ && *lastRead_ == Version{named.st_dev, named.st_ino, named.st_size, named.st_mtim, named.st_ctim}) {
    return "";
  }
  // The version is taken from the file as opened, so it always belongs to the text read.
  posix::UniqueFd file(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat opened {};
  if (!file || fstat(file.get(), &opened) != 0) return SystemError("cannot open the script");
  // Set before reading and parsing, so a text that fails is not reread, nor its error printed
  // again, until the file changes.
  lastRead_ = Version{opened.st_dev, opened.st_ino, opened.st_size, opened.st_mtim, opened.st_ctim};
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t count = read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemError("cannot read the script");
    if (count == 0) break;
    text.append(buffer, static_cast<size_t>(count));
  }
  const size_t slash = path_.rfind('/');
  // "s.json" gives ".", "/s.json" gives "/" and "a/s.json" gives "a"; ParseScript gets this
  // folder.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  ScriptOrError parsed = ParseScript(text, folder);
  if (!parsed.script) return parsed.error;
  script_ = std::move(*parsed.script);
  // After a reread every route starts again at its first reply.
  next_.assign(script_.routes.size(), 0);
  return "";
}

}  // namespace services
