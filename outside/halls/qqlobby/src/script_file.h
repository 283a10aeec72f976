// The script file in force. It is looked at again on every event and read again when it changed
// (size, times or inode), so a running test can change what comes next; a version that cannot be
// used leaves the one in force and is reported on stderr once. Safe from every thread.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "script.h"

namespace qqlobby {

class ScriptFile {
 public:
  explicit ScriptFile(std::string path) : path_(std::move(path)) {}

  // The first reading; the error when the file cannot be used.
  std::string Load();

  struct Current {
    std::shared_ptr<const Script> script;
    bool fresh = false;  // this call read a new version of the file
  };
  Current Get();

 private:
  // The error when the file cannot be read or used; fresh set when a new version was taken.
  std::string Refresh(bool& fresh);

  const std::string path_;
  std::mutex mutex_;
  std::shared_ptr<const Script> script_ = std::make_shared<Script>();
  std::optional<struct stat> lastSeen_;
};

}  // namespace qqlobby
