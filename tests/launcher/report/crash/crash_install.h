// A launcher installation in a fresh world, for crash tests: this test program placed as
// "dvLauncher" in a folder of the world, with the real crash_watcher.exe beside it (or not), and
// the crash server it leaves running ended with it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "report/crash/crash_report_params.h"

namespace crash_test {

enum class WithServer { Real, None };

// The crashing functions of the child keep this text in their frames.
constexpr char kStackMarker[] = "stack-marker-5f3a9c";

class CrashInstall {
 public:
  // folder: below the world's root ("games/Game Folder").
  explicit CrashInstall(const std::string& folder = "games/Game", WithServer server = WithServer::Real);
  ~CrashInstall();
  CrashInstall(const CrashInstall&) = delete;
  CrashInstall& operator=(const CrashInstall&) = delete;

  kit::TempWorld& world() { return world_; }
  // The placed program's folder, with its trailing separator.
  const std::string& exeDir() const { return exeDir_; }
  std::string handlerDumpFolder() const { return exeDir_ + "log/dump"; }

  // The placed program in the child mode "launcher" with key=value options:
  //   crash=none|null_write|null_write_on_a_thread|abort|uncaught_exception|stack_overflow
  //     (none: just set up)
  //   marker=<file the minidump callback writes>  setups=<n, 1 by default>
  //   ready_wait_ms=, dump_wait_ms=  (the capture's limits)
  kit::ChildProcess StartLauncher(const std::vector<std::string>& options) const;

  // The names of the files in a folder ("" when there is none).
  static std::vector<std::string> FilesIn(const std::string& folder);

 private:
  kit::TempWorld world_;
  std::string exeDir_;
};

// The texts every child's set-up passes; its base record is too long for an entry and has a
// surrogate pair across the entry's end.
GAMELAUNCHER::CrashReportParams ChildParams(const std::wstring& exeDir);

// What the child's minidump callback wrote: succeeded, id, folder, signal, terminate. Empty when
// it never ran.
std::map<std::string, std::string> ReadMarker(const std::string& path);

// The pipe name in the form a command line carries it.
std::string PipeNameText();

}  // namespace crash_test
