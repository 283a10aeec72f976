// A worker whose owner is destroyed on that very worker (its last callback dropped the owner)
// cannot be joined by the owner. It is handed here instead: the next handed worker's thread, or
// the process's exit, joins it. A handed worker has no more use of its owner.
#pragma once

#include <thread>

namespace GAMELAUNCHER {

void HandOffOwnWorker(std::thread worker);

}  // namespace GAMELAUNCHER
