// Numbering of the tasks handed to a ThreadTimer. A task's id is also its window timer's id, so
// ids stay within 1001..2,000,000,000 and never take 1, the timer of the I/O polling.
#pragma once

#include <cstdint>
#include <functional>

namespace GAMELAUNCHER {

// The counter's value before the first id.
constexpr std::uint32_t kTaskIdCounterStart = 1000;
constexpr std::uint32_t kLastTaskId = 2000000000;

// The id after last: counting restarts past kLastTaskId, and ids still in use are skipped.
std::uint32_t NextTaskId(std::uint32_t last, const std::function<bool(std::uint32_t)>& inUse);

}  // namespace GAMELAUNCHER
