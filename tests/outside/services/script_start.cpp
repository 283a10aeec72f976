#include "script_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "kit/child_process.h"
#include "kit/services_process.h"
#include "kit/wait.h"

namespace services_test {

void ExpectStartOnScript(kit::TempWorld& world, const std::string& script, int exitCode) {
  const std::string scriptPath = world.WriteFile("script.json", script);
  // A ready file left by an earlier start must not pass for this one.
  const std::string ready = world.Path("ready");
  std::filesystem::remove(ready);
  kit::ChildProcess program =
      kit::ChildProcess::Start(kit::ServicesProcess::ProgramPath(), {"--script", scriptPath, "--ready", ready});
  if (exitCode < 0) {
    EXPECT_TRUE(kit::WaitForFile(ready, std::chrono::seconds(20))) << "a usable script lets the program start";
  } else {
    EXPECT_EQ(program.Wait(), exitCode);
  }
}

}  // namespace services_test
