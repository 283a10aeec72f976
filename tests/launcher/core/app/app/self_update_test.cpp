// When patchr.dat asks for the launcher's own updater.
#include <gtest/gtest.h>

#include <string>

#include "core/app/app/self_update.h"

namespace GAMELAUNCHER {
namespace {

// The rows sit on both sides of each boundary PatchrDataAsksForUpdate draws: 2147483647 asks but
// 2147483648 does not, 3.0 asks but 1.5 does not, and 0, a negative number, "5" as text, a
// boolean, a member under another name, an array root, text that does not parse and empty text all
// refuse.
TEST(PatchrData, OnlyAWholeVersionAboveZeroAsksForTheUpdater) {
  struct Case {
    const char* name;
    std::string text;
    bool asks;
  } cases[] = {
      {"version 1", R"({"ver": 1})", true},
      {"largest 32-bit version", R"({"ver": 2147483647})", true},
      {"real number without a fraction", R"({"ver": 3.0})", true},
      {"other members beside it", R"({"name": "patch", "ver": 7})", true},
      {"padding after the object", "{\"ver\": 2}\n\n   ", true},
      {"version 0", R"({"ver": 0})", false},
      {"negative version", R"({"ver": -4})", false},
      {"version as text", R"({"ver": "5"})", false},
      {"real number with a fraction", R"({"ver": 1.5})", false},
      {"past the 32-bit range", R"({"ver": 2147483648})", false},
      {"boolean", R"({"ver": true})", false},
      {"no version", R"({"version": 3})", false},
      {"array at the root", R"([{"ver": 3}])", false},
      {"not JSON", "ver=3", false},
      {"empty", "", false},
  };
  // EXPECT_EQ keeps the loop going past a failing row, and the row's name marks which one failed.
  for (const Case& c : cases) EXPECT_EQ(PatchrDataAsksForUpdate(c.text), c.asks) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
