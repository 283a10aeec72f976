// The stall test on a clock the test moves: one stop request per whole limit of standstill, none
// while bytes move or once the download is complete.
#include "core/app/flow/download_stall_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;

struct Report {
  uint64_t tick;
  int64_t total;
  int64_t done;
};

struct StallCase {
  const char* name;
  std::vector<Report> reports;
  std::vector<uint64_t> stallsAt;  // the ticks whose report asked for a stop
};

const StallCase kStallCases[] = {
    {"a standstill of just over the limit asks once",
     {{0, 100, 10}, {30000, 100, 10}, {30001, 100, 10}, {30002, 100, 10}},
     {30001}},
    {"a further request follows each further limit of standstill",
     {{0, 100, 10}, {30001, 100, 10}, {60001, 100, 10}, {60002, 100, 10}, {90003, 100, 10}},
     {30001, 60002, 90003}},
    {"moving bytes restart the clock",
     {{0, 100, 10}, {20000, 100, 20}, {40000, 100, 30}, {60000, 100, 30}, {70001, 100, 30}},
     {70001}},
    {"a complete download never stalls", {{0, 100, 100}, {40000, 100, 100}, {100000, 100, 100}}, {}},
    {"nothing to download never stalls", {{0, 0, 0}, {40000, 0, 0}}, {}},
    {"the first report starts the clock, however late", {{50000, 100, 0}, {80000, 100, 0}, {80001, 100, 0}}, {80001}},
};

TEST(DownloadStallWatchTest, AsksForAStopOncePerLimitOfStandstill) {
  for (const StallCase& c : kStallCases) {
    uint64_t now = 0;
    DownloadStallWatch watch(30000ms, [&now] { return now; });
    std::vector<uint64_t> stalls;
    for (const Report& report : c.reports) {
      now = report.tick;
      if (watch.Observe(report.total, report.done)) stalls.push_back(report.tick);
    }
    EXPECT_EQ(stalls, c.stallsAt) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
