/*
 * Keeps the crash-capture settings behind lock_ and runs each crash-handler set-up on its own
 * thread. setUpLock_ keeps two set-ups from running at the same time. WaitForSetUps, also run by
 * the destructor, joins the threads started so far.
 */
#include "report/crash/crash_capture.h"

#include <system_error>
#include <utility>

namespace GAMELAUNCHER {

CrashCapture& CrashCapture::Instance() {
  static CrashCapture capture;
  return capture;
}

void CrashCapture::Configure(const CrashCaptureSettings& settings) {
  std::lock_guard<std::mutex> guard(lock_);
  settings_ = settings;
}

CrashCaptureSettings CrashCapture::Settings() {
  std::lock_guard<std::mutex> guard(lock_);
  return settings_;
}

void CrashCapture::StartSetUp(CrashReportParams params) {
  std::lock_guard<std::mutex> guard(lock_);
  try {
    threads_.emplace_back([this, params = std::move(params)] {
      std::lock_guard<std::mutex> setUp(setUpLock_);
      InstallCrashHandler(params);
    });
  } catch (const std::system_error&) {
    // No thread, no set-up: the launcher goes on without crash capture.
  }
}

void CrashCapture::WaitForSetUps() {
  std::vector<std::thread> started;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Swapping the list out under lock_ lets the joins wait without holding it. A set-up started
    // meanwhile goes into the fresh list and is not joined by this call.
    started.swap(threads_);
  }
  for (std::thread& thread : started) thread.join();
}

CrashCapture::~CrashCapture() { WaitForSetUps(); }

}  // namespace GAMELAUNCHER
