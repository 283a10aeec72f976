/*
 * Picks the next task id after last that inUse rejects, wrapping from kLastTaskId back to
 * kTaskIdCounterStart + 1.
 */
#include "core/base/tasks/task_ids.h"

namespace GAMELAUNCHER {

std::uint32_t NextTaskId(std::uint32_t last, const std::function<bool(std::uint32_t)>& inUse) {
  std::uint32_t id = last;
  do {
    id = id >= kLastTaskId ? kTaskIdCounterStart + 1 : id + 1;
  } while (inUse(id));
  return id;
}

}  // namespace GAMELAUNCHER
