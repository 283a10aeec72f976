// Workers their owners cannot join. One destroyed on that very worker is handed here: the next
// handed worker's thread, or JoinHandedOverWorkers (called by main before it returns), joins it.
// One whose body waits for a person is left here: JoinHandedOverWorkers joins it once its wait has
// ended, and otherwise leaves it to end with the process.
#pragma once

#include <memory>
#include <thread>

#include "support/threads/person_wait.h"

namespace GAMELAUNCHER {
namespace threads_internal {

void HandOverOwnWorker(std::thread worker);
void LeaveWaitingWorker(std::thread worker, std::shared_ptr<PersonWait> wait);

}  // namespace threads_internal
}  // namespace GAMELAUNCHER
