// Every TCP hall stand-in the build found (one a folder of outside/halls), each as a real process:
// it tells its port, runs its script on the link it takes, and ends with 0 when told to stop. What
// each hall's wire does is in <hall>_stand_in_test.cpp beside this.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/tcp_hall_process.h"
#include "kit/temp_world.h"
#include "tcp_hall_test_support.h"

namespace {

using Json = nlohmann::json;

class EveryTcpHallStandIn : public testing::TestWithParam<std::string> {};

TEST_P(EveryTcpHallStandIn, TellsItsPortRunsItsScriptOnTheLinkAndEndsWhenStopped) {
  kit::TempWorld world;
  kit::TcpHallProcess hall(kit::TcpHallProcess::Program(GetParam()), world.root(),
                           R"({"rules":[{"on":"connect","steps":[{"close":true}]}]})");
  tcp_hall_test::RawHallClient client(hall.port());
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.Receive(1), "");
  ASSERT_TRUE(hall.WaitFor([](const Json& event) { return event.value("event", "") == "end"; }));
  std::string told;
  for (const Json& event : hall.events()) told += event.value("event", "") + " ";
  EXPECT_EQ(told, "open close end ");
  EXPECT_EQ(hall.Stop(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Found, EveryTcpHallStandIn, testing::ValuesIn(kit::TcpHallProcess::Halls()),
                         [](const testing::TestParamInfo<std::string>& hall) { return hall.param; });

}  // namespace
