/*
 * Counts failed full-package rounds for the whole process. The first kRetriedRounds failures ask
 * for a retry; later ones give the final download failure.
 */
#include "update/flow/full_package_failures.h"

#include "update/flow/launcher_result.h"

namespace GAMELAUNCHER {

FullPackageFailures& FullPackageFailures::Process() {
  static FullPackageFailures failures;
  return failures;
}

int FullPackageFailures::AddAndChooseResult() {
  const int count = ++count_;
  return count <= kRetriedRounds ? LR_DOWNLOAD_RETRY : LR_DOWNLOAD_FAILED;
}

}  // namespace GAMELAUNCHER
