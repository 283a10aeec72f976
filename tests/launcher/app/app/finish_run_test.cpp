// The tail of the process entry: the post-exit URL is opened only once the log is closed, by a real
// URL handler that copies the log as it finds it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/app_world.h"
#include "core/app/app/exit_codes.h"
#include "core/app/app/process_entry.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The text as the log holds it (UTF-16LE).
std::string LogBytes(const std::string& text) {
  std::string bytes;
  for (char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

class FinishRunTest : public testing::Test {
 protected:
  FinishRunTest() : app(place.Parts()) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    app.Init(nullptr);
    // The handler keeps the log as it stood when the URL came, and the URL.
    const std::string handler = place.world.WriteFile(
        "open-url.sh", "#!/bin/sh\ncp '" + WideToUtf8(app.GetLogPath()) + "' '" + LogCopy() +
                           ".tmp'\nprintf '%s' \"$1\" > '" + OpenedUrl() + ".tmp'\nmv '" + LogCopy() + ".tmp' '" +
                           LogCopy() + "'\nmv '" + OpenedUrl() + ".tmp' '" + OpenedUrl() + "'\n");
    chmod(handler.c_str(), 0755);
    place.world.SetEnv("DV_WIN32_URL_HANDLER", handler);
  }

  std::string LogCopy() const { return place.world.Path("log-when-opened"); }
  std::string OpenedUrl() const { return place.world.Path("opened-url"); }

  AppWorld place;
  LauncherApp app;
};

TEST_F(FinishRunTest, ThePostExitUrlIsOpenedAfterTheLogsEndLine) {
  app.SetPostExitUrl(
      "com.epicgames.launcher://apps/sandbox%3A0123456789abcdef0123456789ABCDEF%3A"
      "fedcba9876543210fedcba9876543210?action=launch&silent=true");
  EXPECT_EQ(FinishRun(app), kExitUnset) << "nothing wrote the exit code";

  ASSERT_TRUE(kit::WaitForFile(OpenedUrl()));
  EXPECT_EQ(kit::ReadFile(OpenedUrl()),
            "com.epicgames.launcher://apps/sandbox%3A0123456789abcdef0123456789ABCDEF%3A"
            "fedcba9876543210fedcba9876543210?action=launch&silent=true");
  ASSERT_TRUE(kit::WaitForFile(LogCopy()));
  const std::string log = kit::ReadFile(LogCopy());
  EXPECT_NE(log.find(LogBytes("[glauncher] after msgloop 999.")), std::string::npos);
  EXPECT_NE(log.find(LogBytes("--------------- END ------------")), std::string::npos);
}

TEST_F(FinishRunTest, TheRunEndsWithTheExitCodeLastSet) {
  app.SetExitCode(kExitKickedOut);
  app.SetExitCode(kExitHallLinkLost);
  EXPECT_EQ(FinishRun(app), kExitHallLinkLost);
}

}  // namespace
}  // namespace GAMELAUNCHER
