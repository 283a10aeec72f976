/*
 * Hands out the one process-wide RunnerTables, allocated once and never deleted.
 */
#include "tasks/runner_tables.h"

namespace GAMELAUNCHER {
namespace tasks_internal {

RunnerTables& Tables() {
  static RunnerTables* tables = new RunnerTables;
  return *tables;
}

}  // namespace tasks_internal
}  // namespace GAMELAUNCHER
