// How many full-package downloads have failed in this process. The first three failures end their
// run with 106 (the core starts a new run at once), later ones with 104 (the player is asked). The
// count only grows. Any thread may add.
#pragma once

#include <atomic>

namespace GAMELAUNCHER {

class FullPackageFailures {
 public:
  static constexpr int kRetriedRounds = 3;

  // The process's counter.
  static FullPackageFailures& Process();

  // Counts one failure and says how its run ends: 106 while at most kRetriedRounds failed, else 104.
  int AddAndChooseResult();

 private:
  std::atomic<int> count_{0};
};

}  // namespace GAMELAUNCHER
