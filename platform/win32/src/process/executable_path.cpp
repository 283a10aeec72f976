/*
 * Resolves executables through /proc exe links, both for this process and for other processes.
 * ExecutablePath and ExecutableFolder return empty text when the link cannot be read.
 */
#include "internal/process/executable_path.h"

#include <unistd.h>

#include <vector>

namespace win32_impl {
namespace {

bool ReadLink(const std::string& link, std::string& target) {
  std::vector<char> buffer(4096);
  while (true) {
    ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    // readlink neither terminates nor reports truncation, so a result that fills the whole buffer
    // is treated as possibly cut.
    if (static_cast<size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);  // the target may have been cut
  }
}

}  // namespace

std::string ExecutablePath() {
  std::string path;
  return ReadLink("/proc/self/exe", path) ? path : std::string();
}

std::string ExecutableFolder() {
  std::string path = ExecutablePath();
  size_t slash = path.rfind('/');
  // An executable directly under the root, such as /app, gives "/" rather than an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool ProcessImagePath(pid_t pid, std::string& path) { return ReadLink("/proc/" + std::to_string(pid) + "/exe", path); }

}  // namespace win32_impl
