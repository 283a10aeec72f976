// The main of every test binary: a child mode when asked for one, the tests otherwise.
#include <gtest/gtest.h>

#include "kit/child_process.h"

namespace GAMELAUNCHER {
// The launcher's end of handed-over workers (support/threads/owned_worker.h). Weak: a test binary
// without the launcher's owned workers has none to end.
void JoinHandedOverWorkers() __attribute__((weak));
}  // namespace GAMELAUNCHER

int main(int argc, char** argv) {
  if (auto code = kit::RunChildModeIfAsked(argc, argv)) return *code;
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // A worker a test's owner handed over ends here, as in the launcher's main, not among the exit
  // handlers.
  if (GAMELAUNCHER::JoinHandedOverWorkers) GAMELAUNCHER::JoinHandedOverWorkers();
  return result;
}
