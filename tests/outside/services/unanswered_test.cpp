// Replies that never answer: what a client on a bare socket sees, and that the server goes on.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "raw_connection.h"

namespace {

using services_test::RawConnection;
using services_test::RawGet;
using End = RawConnection::End;

std::string ScriptFor(const std::string& reply) {
  return R"({"routes": [{"method": "GET", "path": "/x", "replies": [)" + reply +
         R"(]}, {"method": "GET", "path": "/ok", "replies": [{"body": "ok"}]}]})";
}

TEST(ServicesUnanswered, TheClientSeesNoByteAndHowTheConnectionEnds) {
  struct Case {
    const char* name;
    std::string reply;
    std::chrono::milliseconds clientWaits;
    End end;
  };
  const std::vector<Case> cases = {
      {"stall until the client gives up", R"({"action": "stall"})", std::chrono::milliseconds(300), End::TimedOut},
      {"close", R"({"action": "close"})", std::chrono::seconds(20), End::Closed},
      {"reset", R"({"action": "reset"})", std::chrono::seconds(20), End::Reset},
      {"close after a delay", R"({"action": "close", "delayMs": 100})", std::chrono::seconds(20), End::Closed},
      {"reset after a delay", R"({"action": "reset", "delayMs": 100})", std::chrono::seconds(20), End::Reset},
      {"an answer delayed past the client's patience", R"({"delayMs": 60000, "body": "late"})",
       std::chrono::milliseconds(300), End::TimedOut},
      {"an answer held for a request that never comes", R"({"heldUntil": {"path": "/never"}, "body": "late"})",
       std::chrono::milliseconds(300), End::TimedOut},
  };
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ServicesProcess services(world.root(), ScriptFor(c.reply));
    {
      RawConnection connection(services.port());
      connection.Send(RawGet("/x"));
      const RawConnection::Received received = connection.ReadToEnd(c.clientWaits);
      EXPECT_EQ(ToString(received.end), ToString(c.end));
      EXPECT_EQ(received.bytes, "");
    }
    // The server goes on answering, and ends cleanly with what the client left behind.
    httplib::Client client(services.url());
    const httplib::Result result = client.Get("/ok");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, "ok");
    EXPECT_EQ(services.Stop(), 0);
  }
}

// A stop ends requests held by the script at once, without a byte of reply, and the program ends
// cleanly on either stop signal, also with idle connections open.
TEST(ServicesUnanswered, AStopEndsHeldRequestsAndTheProgramCleanly) {
  struct Case {
    const char* name;
    int signal;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {"stall, SIGTERM", SIGTERM, R"({"action": "stall"})"},
      {"stall, SIGINT", SIGINT, R"({"action": "stall"})"},
      {"long delay, SIGTERM", SIGTERM, R"({"delayMs": 86400000, "body": "late"})"},
      {"held for a request that never comes, SIGTERM", SIGTERM, R"({"heldUntil": {"path": "/never"}, "body": "late"})"},
  };
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ServicesProcess services(world.root(), ScriptFor(c.reply));
    RawConnection idle(services.port());
    idle.Send(RawGet("/ok"));
    RawConnection held(services.port());
    held.Send(RawGet("/x"));
    ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 2; }));
    services.process().Kill(c.signal);
    EXPECT_EQ(services.process().Wait(), 0);
    const RawConnection::Received received = held.ReadToEnd(std::chrono::seconds(20));
    EXPECT_EQ(ToString(received.end), ToString(End::Closed));
    EXPECT_EQ(received.bytes, "");
  }
}

// Each connection gets a worker of its own, so however many the script holds, the next request is
// taken and answered.
TEST(ServicesUnanswered, HeldRequestsNeverKeepAnotherWaiting) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), ScriptFor(R"({"action": "stall"})"));
  std::vector<RawConnection> held;
  for (int i = 0; i < 100; ++i) {
    held.emplace_back(services.port());
    held.back().Send(RawGet("/x"));
  }
  ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == held.size(); }))
      << services.requests().size() << " of " << held.size() << " held requests taken";
  httplib::Client client(services.url());
  const httplib::Result result = client.Get("/ok");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->body, "ok");
}

}  // namespace
