/*
 * Keeps the last script that parsed and refreshes it from its file under one mutex. Both Load and
 * Get go through Refresh. Refresh stats the path and compares the result with the stamp of the
 * last version it opened. Only a new stamp leads to reopening, reading and parsing the file. Get
 * always hands back a script, either the fresh one or the one already held.
 */
#include "script_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "posix/file_reading.h"

namespace qqlobby {
namespace {

// Two stats name the same version only when device, inode, size, modification time and change time
// all agree to the nanosecond.
bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

std::string ScriptFile::Load() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool fresh = false;
  return Refresh(fresh);
}

ScriptFile::Current ScriptFile::Get() {
  std::lock_guard<std::mutex> lock(mutex_);
  Current current;
  if (std::string error = Refresh(current.fresh); !error.empty())
    std::cerr << "qqlobby: " << path_ << " cannot be used, the script before stays: " << error << "\n";
  current.script = script_;
  return current;
}

std::string ScriptFile::Refresh(bool& fresh) {
  struct stat seen {};
  if (stat(path_.c_str(), &seen) != 0) {
    // Once any version has been opened, a vanished file is not an error and the held script stays.
    // Before that, the missing file is reported.
    return lastSeen_ ? "" : std::string("cannot find the script: ") + std::strerror(errno);
  }
  // An unchanged stamp skips the read entirely, so calls on every event stay cheap.
  if (lastSeen_ && SameVersion(*lastSeen_, seen)) return "";
  // The version is that of the file as opened, so it belongs to the text read.
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path_.c_str());
  struct stat opened {};
  if (!file || fstat(file.get(), &opened) != 0) return std::string("cannot open the script: ") + std::strerror(errno);
  // The stamp is recorded before the read and parse. A version that then fails is not tried again
  // until the file changes again, so its error comes back once.
  lastSeen_ = opened;
  std::string text;
  if (!posix::ReadAll(file.get(), text)) return std::string("cannot read the script: ") + std::strerror(errno);
  ScriptOrError parsed = ParseScript(text);
  if (!parsed.script) return parsed.error;
  // The script is swapped only after a whole successful parse. Callers still holding the previous
  // pointer keep it alive.
  script_ = std::make_shared<const Script>(std::move(*parsed.script));
  fresh = true;
  return "";
}

}  // namespace qqlobby
