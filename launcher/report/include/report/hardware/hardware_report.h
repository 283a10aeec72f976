// The hardware report: after a channel's login, one description of the machine posted to the
// collection service, at most once in 30 days per installation (hardware_throttle.h).
//
// Threads: Start runs on the caller's thread (the UI thread) and, when the report is due, starts a
// run on a thread of its own, with its own COM apartment, which gathers the facts, posts the record
// and, when the service acknowledges it, stores the time. The object owns its runs: the destructor
// waits for every run it started, each of which ends by itself (a post is bounded by
// HardwareReportOptions::bounds). A run keeps copies of what it uses. Each Start that finds the
// report due starts its own run, so two starts before the first acknowledgement both post.
//
// Diagnostics go to the standard output, never to the launcher log: the collector's lines and, when
// a run ends early, why (COM could not be initialised, or the collector's error text).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/base/config/report_context.h"
#include "report/collection/collection_post.h"
#include "support/threads/owned_workers.h"

namespace GAMELAUNCHER {

struct HardwareReportOptions {
  // Seconds since 1970-01-01 UTC; tests move it.
  std::function<std::int64_t()> clock;
  PostBounds bounds;
};

// The system clock in seconds since 1970-01-01 UTC.
std::int64_t SecondsSinceEpoch();

class HardwareReport {
 public:
  explicit HardwareReport(HardwareReportOptions options = {SecondsSinceEpoch, {}});
  ~HardwareReport();
  HardwareReport(const HardwareReport&) = delete;
  HardwareReport& operator=(const HardwareReport&) = delete;

  // When the report is due for the work folder (which ends with a separator), starts a run that
  // reports with these texts and stores its time in that folder's hardConfig.ini.
  void Start(const ReportContext& texts, const std::wstring& workDir);
  bool CanReport(const std::wstring& workDir) const;
  // Waits until every run started so far has ended.
  void Wait();

 private:
  void Run(const ReportContext& texts, const std::wstring& configPath) const;

  const HardwareReportOptions options_;
  OwnedWorkers runs_{{L"hardware report", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
