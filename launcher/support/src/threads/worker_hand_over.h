// A worker whose owner is destroyed on that very worker cannot be joined by the owner. It is
// handed here instead: the next handed worker's thread, or JoinHandedOverWorkers (called by main
// before it returns), joins it.
#pragma once

#include <thread>

namespace GAMELAUNCHER {
namespace threads_internal {

void HandOverOwnWorker(std::thread worker);

}  // namespace threads_internal
}  // namespace GAMELAUNCHER
