/*
 * Tests NextTaskId, which takes the last id given and a check for ids in use.
 */
#include "core/base/tasks/task_ids.h"

#include <gtest/gtest.h>

#include <set>

namespace GAMELAUNCHER {
namespace {

// Ids count up from 1001, wrap from kLastTaskId back to 1001, and skip any id in use, including
// kLastTaskId itself.
TEST(TaskIdsTest, CountOnWrapAndSkipIdsInUse) {
  struct Case {
    const char* name;
    std::uint32_t last;
    std::set<std::uint32_t> inUse;
    std::uint32_t expected;
  } cases[] = {
      {"first id", kTaskIdCounterStart, {}, 1001},
      {"counts on", 5000, {}, 5001},
      {"last id before the wrap", kLastTaskId - 1, {}, kLastTaskId},
      {"wraps past the last id", kLastTaskId, {}, 1001},
      {"skips ids in use", 1001, {1002, 1003}, 1004},
      {"skips ids in use after the wrap", kLastTaskId, {1001, 1002}, 1003},
      {"skips the last id when in use", kLastTaskId - 1, {kLastTaskId}, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The in-use check looks up the case's set, so the ids in that set are skipped.
    EXPECT_EQ(NextTaskId(c.last, [&](std::uint32_t id) { return c.inUse.count(id) != 0; }), c.expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
