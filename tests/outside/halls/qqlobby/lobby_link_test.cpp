// The lobby stand-in against the launcher's own lobby client: the handshake, scripted replies,
// the ways a link ends, script changes while it runs, and its stop.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"
#include "pumped_lobby_client.h"

namespace qqlobby_test {
namespace {

// An event as one short text: its name and what tells it apart.
std::string Described(const kit::LobbyEvent& event) {
  // Each kind keeps only the fields that tell it apart; a client close with code 1000 and no
  // reason gives "close client 1000 " with a trailing space, which the expectations below match.
  if (event.event == "refused") return "refused " + std::to_string(event.status);
  if (event.event == "close") return "close " + event.by + " " + std::to_string(event.code) + " " + event.reason;
  if (event.event == "fault") return "fault " + std::to_string(event.code);
  if (event.event == "message" || event.event == "sent") return event.event + " " + event.text;
  return event.event;
}

// Describes the log as it is at the moment of the call, so callers read it again after waiting.
std::vector<std::string> DescribedEvents(const kit::QqLobbyProcess& lobby) {
  std::vector<std::string> described;
  for (const kit::LobbyEvent& event : lobby.events()) described.push_back(Described(event));
  return described;
}

// Each test gets a temporary world of its own, given to the lobby as its root folder.
struct QqLobbyLinkTest : testing::Test {
  kit::TempWorld world;
};

TEST_F(QqLobbyLinkTest, TheLauncherClientOpensTheLinkOfItsIdAndTheRequestIsLogged) {
  kit::QqLobbyProcess lobby(world.root(), R"({"rules":[]})");
  PumpedLobbyClient client(lobby, "12345");
  ASSERT_TRUE(client.WaitConnected());

  const auto open = lobby.WaitFor("open");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->id, "12345");
  EXPECT_EQ(open->path, "/websocket/12345");
  // The upgrade request is logged first, on link 1, with its header names in lowercase.
  const kit::LobbyEvent upgrade = lobby.events().at(0);
  EXPECT_EQ(upgrade.event, "upgrade");
  EXPECT_EQ(upgrade.link, 1);
  EXPECT_EQ(upgrade.method, "GET");
  EXPECT_EQ(upgrade.path, "/websocket/12345");
  // The host header carries the port the lobby is listening on.
  EXPECT_EQ(upgrade.headers.at("host"), "localhost:" + std::to_string(lobby.port()));
  EXPECT_EQ(upgrade.headers.at("sec-websocket-version"), "13");
}

TEST_F(QqLobbyLinkTest, EachMessageGetsTheStepsOfTheFirstRuleThatTakesIt) {
  // Rules are tried top to bottom and only the first match runs, so the second pay rule can never
  // fire.
  kit::QqLobbyProcess lobby(world.root(), R"({"rules":[
    {"on":"connect","steps":[{"send":{"cmd":"boss_key","show":0}}]},
    {"on":"message","cmd":"pay","steps":[{"send":"paid"}]},
    {"on":"message","cmd":"pay","steps":[{"send":"never: the rule above takes it"}]},
    {"on":"message","text":"openVip","steps":[{"send":"vip"},{"send":"vip again"}]},
    {"on":"message","cmd":409,"steps":[{"waitMs":20},{"send":"number"}]},
    {"on":"message","text":"sync","steps":[{"send":"synced"}]}
  ]})");
  PumpedLobbyClient client(lobby);
  // The connect rule's send arrives before the client has sent anything.
  ASSERT_TRUE(client.WaitMessages(1));
  EXPECT_EQ(client.messages().at(0), R"({"cmd":"boss_key","show":0})");

  struct Case {
    std::string sent;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {R"({"cmd":"pay","order":"A-1"})", {"paid"}},
      {"openVip", {"vip", "vip again"}},
      {R"({"cmd":409})", {"number"}},
      {R"({"cmd":"409"})", {}},    // a text is not the number
      {R"(["cmd","pay"])", {}},    // no object
      {R"({"cmd":"pay")", {}},     // no JSON
      {R"({"order":"pay"})", {}},  // no "cmd"
      {" openVip", {}},            // a text rule takes the whole text only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    const size_t before = client.messages().size();
    ASSERT_TRUE(client.Send(c.sent));
    // Since "sync" is answered only after the case's message, waiting for one reply more than the
    // case expects and finding "synced" last shows no extra reply came; for the pay case that is
    // two new messages.
    ASSERT_TRUE(client.Send("sync"));  // answered after whatever the message got
    ASSERT_TRUE(client.WaitMessages(before + c.replies.size() + 1));
    std::vector<std::string> expected = c.replies;
    expected.push_back("synced");
    // Only the messages received since this case began are compared.
    EXPECT_EQ(std::vector<std::string>(client.messages().begin() + static_cast<long>(before), client.messages().end()),
              expected);
  }
  // Every message is in the log exactly as sent, before what the lobby sent for it.
  std::vector<std::string> received;
  for (const std::string& line : DescribedEvents(lobby)) {
    // Logged client messages start with the 8-character prefix "message ", which substr strips.
    if (line.rfind("message ", 0) == 0) received.push_back(line.substr(8));
  }
  // Each case sent two messages, its own and "sync", so the even positions hold the cases' texts
  // in order.
  ASSERT_EQ(received.size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(received[2 * i], cases[i].sent);
  // Positions 0 to 2 hold the upgrade, the open and the connect rule's send, so the first pay
  // message sits at 3, logged before the "paid" sent for it at 4.
  EXPECT_EQ(DescribedEvents(lobby).at(3), "message " + cases[0].sent);
  EXPECT_EQ(DescribedEvents(lobby).at(4), "sent paid");
}

TEST_F(QqLobbyLinkTest, ALinkEndsAsTheScriptOrTheClientSays) {
  struct Case {
    const char* name;
    std::string script;
    std::optional<std::string> send;  // once open
    bool clientCloses;
    bool opens;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"refused upgrade",
       R"({"rules":[{"on":"connect","steps":[{"waitMs":10},{"refuse":403}]}]})",
       std::nullopt,
       false,
       false,
       {"upgrade", "refused 403", "end"}},
      {"dropped before the answer",
       R"({"rules":[{"on":"connect","steps":[{"drop":true}]}]})",
       std::nullopt,
       false,
       false,
       {"upgrade", "dropped", "end"}},
      {"dropped after a message",
       R"({"rules":[{"on":"message","text":"bye","steps":[{"drop":true}]}]})",
       "bye",
       false,
       true,
       {"upgrade", "open", "message bye", "dropped", "end"}},
      {"closed after a message",
       R"({"rules":[{"on":"message","cmd":"game_exit","steps":[{"close":4001,"reason":"see you"}]}]})",
       R"({"cmd":"game_exit"})",
       false,
       true,
       {"upgrade", "open", R"(message {"cmd":"game_exit"})", "close lobby 4001 see you", "close client 4001 ", "end"}},
      {"closed by the client",
       R"({"rules":[]})",
       std::nullopt,
       true,
       true,
       {"upgrade", "open", "close client 1000 ", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh lobby and client for each case, so every log starts with its own upgrade.
    kit::QqLobbyProcess lobby(world.root(), c.script);
    PumpedLobbyClient client(lobby);
    // Connecting fails when the upgrade is refused or dropped before its answer.
    EXPECT_EQ(client.WaitConnected(), c.opens);
    if (c.send) {
      ASSERT_TRUE(client.Send(*c.send));
    }
    if (c.clientCloses) {
      ASSERT_TRUE(client.Close());
    }
    // However the link ended, the client must see it closed and the lobby must log "end" before
    // the log is compared.
    ASSERT_TRUE(client.WaitClosed());
    ASSERT_TRUE(lobby.WaitFor("end"));
    EXPECT_EQ(DescribedEvents(lobby), c.events);
  }
}

TEST_F(QqLobbyLinkTest, ANewScriptSendsItsLoadStepsToOpenLinksAndAnswersTheNextMessage) {
  kit::QqLobbyProcess lobby(world.root(), R"({"rules":[{"on":"message","steps":[{"send":"old"}]}]})");
  PumpedLobbyClient client(lobby);
  ASSERT_TRUE(client.WaitConnected());
  ASSERT_TRUE(client.Send("a"));
  ASSERT_TRUE(client.WaitMessages(1));

  // No message comes: the lobby finds the new version itself.
  lobby.SetScript(R"({"rules":[{"on":"load","steps":[{"send":{"cmd":"boss_key","show":1}}]},
                               {"on":"message","steps":[{"send":"new"}]}]})");
  // The load rule's send reaches the open link without any message from the client.
  ASSERT_TRUE(client.WaitMessages(2));
  ASSERT_TRUE(client.Send("b"));
  ASSERT_TRUE(client.WaitMessages(3));

  // A version that cannot be used leaves the one in force.
  lobby.SetScript(R"({"rules":[{"on":"message","steps":[{"refuse":400}]}]})");
  ASSERT_TRUE(client.Send("c"));
  ASSERT_TRUE(client.WaitMessages(4));
  // The reply to "c" is still "new", not a refusal, and the link stays open.
  EXPECT_EQ(client.messages(), (std::vector<std::string>{"old", R"({"cmd":"boss_key","show":1})", "new", "new"}));
  EXPECT_FALSE(client.closed());
}

TEST_F(QqLobbyLinkTest, SigtermEndsTheProgramWithZeroAndOpenLinksAreToldTheLobbyGoesAway) {
  kit::QqLobbyProcess lobby(world.root(), R"({"rules":[]})");
  PumpedLobbyClient client(lobby);
  ASSERT_TRUE(client.WaitConnected());
  // Stop returns the program's exit code; before ending, the lobby closes every open link with
  // 1001 and no client close is logged after it.
  EXPECT_EQ(lobby.Stop(), 0);
  ASSERT_TRUE(client.WaitClosed());
  EXPECT_EQ(DescribedEvents(lobby),
            (std::vector<std::string>{"upgrade", "open", "close lobby 1001 the lobby stops", "end"}));
}

TEST_F(QqLobbyLinkTest, AMessageOverTheLimitEndsTheLinkUnlogged) {
  // The limit is inclusive: exactly 1024 bytes are taken and logged, while 1025 ends the link with
  // fault 1009 and the oversized text never reaches the log.
  kit::QqLobbyProcess lobby(world.root(), R"({"rules":[]})", {"--max-message", "1024"});
  PumpedLobbyClient client(lobby);
  ASSERT_TRUE(client.WaitConnected());
  const std::string largest(1024, 'x');
  ASSERT_TRUE(client.Send(largest));
  ASSERT_TRUE(lobby.WaitFor("message", largest));
  ASSERT_TRUE(client.Send(largest + "y"));
  ASSERT_TRUE(client.WaitClosed());
  ASSERT_TRUE(lobby.WaitFor("end"));
  // After a fault nothing more of the client is read, its answering close neither.
  EXPECT_EQ(DescribedEvents(lobby),
            (std::vector<std::string>{"upgrade", "open", "message " + largest, "fault 1009", "end"}));
}

}  // namespace
}  // namespace qqlobby_test
