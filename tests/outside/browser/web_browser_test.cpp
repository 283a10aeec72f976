// The browser stand-in as the desktop's URL handler.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"

namespace {

TEST(WebBrowser, AnAddressNoApplicationTakesIsRefusedNotHandedBackToTheShell) {
  kit::TempWorld world;
  // The desktop's handler is the browser itself, and nothing registered the scheme: handing the
  // address to the shell would start the browser again, and again.
  world.SetEnv("DV_WIN32_URL_HANDLER", DV_WEB_BROWSER_PROGRAM);
  const std::string record = world.Path("record.jsonl");
  world.SetEnv("DV_BROWSER_RECORD", record);
  kit::ChildProcess browser = kit::ChildProcess::Start(DV_WEB_BROWSER_PROGRAM, {"com.example.nobody://open?x=1"});
  EXPECT_EQ(browser.Wait(std::chrono::seconds(20)), 1);
  const std::string text = kit::ReadFile(record);
  EXPECT_NE(text.find("no application takes this address"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"opened\":true"), std::string::npos) << text;
}

}  // namespace
