// The process's crash capture: it owns the set-up threads (none is detached) and the settings they
// use, which tests may change before the first set-up. Every wait of a set-up is bounded (see
// CrashLimits). The launcher's shutdown calls WaitForSetUps before main returns, while everything a
// set-up uses still stands; the destructor joins whatever is left.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "report/crash/crash_handler.h"
#include "report/crash/crash_report.h"
#include "report/crash/crash_report_params.h"

namespace GAMELAUNCHER {

struct CrashLimits {
  // For the new server's first window, its sign that it serves.
  std::chrono::milliseconds serverReadyWait{5000};
  // For the old server to be gone once it was ended.
  std::chrono::milliseconds serverEndWait{5000};
  // For the server's answer to a registration.
  std::chrono::milliseconds registrationWait{5000};
  // For the server's answer to a crash, while it writes the dump.
  std::chrono::milliseconds dumpWait{10000};
};

struct CrashCaptureSettings {
  CrashLimits limits;
  MinidumpCallback callback = OnMinidumpWritten;
};

// Thread rules: every member may be called from any thread. Set-ups run one at a time.
class CrashCapture {
 public:
  static CrashCapture& Instance();

  // Takes effect for set-ups that start later; the handler keeps the callback and dump wait it was
  // installed with.
  void Configure(const CrashCaptureSettings& settings);
  CrashCaptureSettings Settings();

  // Runs InstallCrashHandler(params) on a new thread. When no thread can be started there is no
  // set-up: the launcher goes on without crash capture rather than wait for it.
  void StartSetUp(CrashReportParams params);
  // Joins every set-up thread started so far.
  void WaitForSetUps();

  ~CrashCapture();
  CrashCapture(const CrashCapture&) = delete;
  CrashCapture& operator=(const CrashCapture&) = delete;

 private:
  CrashCapture() = default;

  std::mutex lock_;  // guards settings_ and threads_
  CrashCaptureSettings settings_;
  std::vector<std::thread> threads_;
  std::mutex setUpLock_;  // one set-up at a time
};

}  // namespace GAMELAUNCHER
