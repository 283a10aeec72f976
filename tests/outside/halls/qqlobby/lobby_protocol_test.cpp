// The lobby's side of the protocol on a bare socket: requests that are no lobby upgrade, frames
// that break the rules, and what a well-behaved client may send that the launcher's never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"
#include "raw_lobby_client.h"

namespace qqlobby_test {
namespace {

// First bytes of client frames: the high bit 0x80 is FIN, as ReadFrame also reads it, and the low
// four bits are the opcode, so 0x81 is a whole text frame. The unfinished fragments below use
// 0x01, 0x00 and 0x09, which lack that bit.
constexpr std::uint8_t kFinText = 0x81;
constexpr std::uint8_t kFinBinary = 0x82;
constexpr std::uint8_t kFinContinuation = 0x80;
constexpr std::uint8_t kFinClose = 0x88;
constexpr std::uint8_t kFinPing = 0x89;

// Of each logged event of that name, in order: a refusal's status, any other's code.
std::vector<int> LoggedNumbers(const kit::QqLobbyProcess& lobby, const std::string& name) {
  std::vector<int> numbers;
  for (const kit::LobbyEvent& event : lobby.events()) {
    // A refusal happens before any link is open, so it carries an HTTP status. Every other event's
    // number comes from code, such as a fault's close code.
    if (event.event == name) numbers.push_back(name == "refused" ? event.status : event.code);
  }
  return numbers;
}

// Each test gets a fresh temp world and its own lobby process, whose script has no rules, so
// nothing but the protocol answers.
struct QqLobbyProtocolTest : testing::Test {
  kit::TempWorld world;
  // A limit of 100 is what the 1009 cases cross by one byte: one frame of 101 bytes, or fragments
  // of 60 and 41.
  kit::QqLobbyProcess lobby{world.root(), R"({"rules":[]})", {"--max-message", "100"}};
};

TEST_F(QqLobbyProtocolTest, TheAcceptValueIsTheOneForTheKey) {
  RawLobbyClient client(lobby.port());
  // With no header lines given, the standard key is sent, so the answer must carry that key's
  // accept value.
  ASSERT_TRUE(client.Send(UpgradeRequestFor("/websocket/7")));
  const auto head = client.ReadHead();
  ASSERT_TRUE(head);
  // The key of the sample handshake and the answer that belongs to it.
  EXPECT_NE(head->find("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << *head;
}

TEST_F(QqLobbyProtocolTest, ARequestThatIsNoLobbyUpgradeIsRefusedWithItsStatus) {
  // These header lines are valid, and Connection lists Upgrade among other tokens, so each case
  // below fails only on the part it leaves out or changes.
  const std::string standard =
      "Host: localhost\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  // The expected statuses are 404 for any path other than /websocket/ followed by an id and
  // nothing more, 405 for a method other than GET, 426 for a wrong version and 431 for an
  // oversized head, with 400 for the rest. The oversized head never reaches its empty line, so
  // only its size can end it.
  const Case cases[] = {
      {"another path", UpgradeRequestFor("/other/7"), 404},
      {"no id", UpgradeRequestFor("/websocket/"), 404},
      {"a path below an id", UpgradeRequestFor("/websocket/7/8"), 404},
      {"POST", "POST /websocket/7 HTTP/1.1\r\n" + standard + "Sec-WebSocket-Version: 13\r\n\r\n", 405},
      {"HTTP/1.0", "GET /websocket/7 HTTP/1.0\r\n" + standard + "Sec-WebSocket-Version: 13\r\n\r\n", 400},
      {"version 8", UpgradeRequestFor("/websocket/7", standard + "Sec-WebSocket-Version: 8\r\n"), 426},
      {"no key",
       UpgradeRequestFor("/websocket/7",
                         "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Version: 13\r\n"),
       400},
      {"a key of 15 bytes",
       UpgradeRequestFor("/websocket/7",
                         "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25j\r\n"
                         "Sec-WebSocket-Version: 13\r\n"),
       400},
      {"no upgrade",
       UpgradeRequestFor("/websocket/7",
                         "Host: h\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                         "Sec-WebSocket-Version: 13\r\n"),
       400},
      {"no HTTP", "hello there\r\n\r\n", 400},
      {"a head over 8 KiB", "GET /websocket/7 HTTP/1.1\r\nX-Filler: " + std::string(8200, 'f'), 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new connection, since a refusal ends its link.
    RawLobbyClient client(lobby.port());
    ASSERT_TRUE(client.Send(c.request));
    const auto head = client.ReadHead();
    ASSERT_TRUE(head);
    // The first 13 bytes are the status line's start with a three-digit status, for example
    // "HTTP/1.1 404 ".
    EXPECT_EQ(head->substr(0, 13), "HTTP/1.1 " + std::to_string(c.status) + " ");
    // Only a 426 answer may name version 13, and it must. Any other refusal must not carry that
    // header.
    EXPECT_EQ(head->find("Sec-WebSocket-Version: 13") != std::string::npos, c.status == 426);
    // After its refusal, the lobby must close the connection without sending another byte.
    EXPECT_TRUE(client.WaitForEnd());
  }
  // The last connection is link 11 for the 11 cases. Waiting for its end before reading the log
  // means the last refusal has been recorded.
  const int links = static_cast<int>(std::size(cases));
  ASSERT_TRUE(lobby.WaitFor([links](const kit::LobbyEvent& e) { return e.event == "end" && e.link == links; }));
  std::vector<int> statuses;
  for (const Case& c : cases) statuses.push_back(c.status);
  EXPECT_EQ(LoggedNumbers(lobby, "refused"), statuses);
  // No case may get as far as an open link.
  EXPECT_TRUE(LoggedNumbers(lobby, "open").empty());
}

TEST_F(QqLobbyProtocolTest, AFrameThatBreaksTheRulesEndsTheLinkWithItsCode) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  // Each case first upgrades and then breaks a single rule. 1002 is a protocol error, 1007 is text
  // that is not valid UTF-8, and 1009 is a message over the limit.
  const Case cases[] = {
      {"unmasked", ClientFrame(kFinText, "hi", false), 1002},
      {"a reserved bit", ClientFrame(kFinText | 0x40, "hi"), 1002},
      {"an unknown opcode", ClientFrame(0x83, "hi"), 1002},
      {"a continuation of nothing", ClientFrame(kFinContinuation, "hi"), 1002},
      {"a new message inside a fragmented one", ClientFrame(0x01, "a") + ClientFrame(kFinText, "b"), 1002},
      {"a fragmented ping", ClientFrame(0x09, "p"), 1002},
      {"a ping of 126 bytes", ClientFrame(kFinPing, std::string(126, 'p')), 1002},
      {"a close of one byte", ClientFrame(kFinClose, "x"), 1002},
      {"a close code never sent", ClientFrame(kFinClose, std::string("\x03\xed", 2)), 1002},
      {"a text that is not UTF-8", ClientFrame(kFinText, "\xc3\x28"), 1007},
      // Refused on its header: the payload never comes.
      {"a frame over the limit", ClientFrame(kFinText, std::string(101, 'x')).substr(0, 4), 1009},
      {"fragments over the limit",
       ClientFrame(0x01, std::string(60, 'x')) + ClientFrame(kFinContinuation, std::string(41, 'x')), 1009},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawLobbyClient client(lobby.port());
    ASSERT_TRUE(client.Upgrade());
    ASSERT_TRUE(client.Send(c.bytes));
    const auto frame = client.ReadFrame();
    ASSERT_TRUE(frame);
    // The lobby must answer every broken frame with a close frame carrying the code.
    EXPECT_EQ(frame->opcode, 0x8);
    EXPECT_EQ(frame->closeCode(), c.code);
    // Echoing the close payload completes the closing handshake, after which the lobby must end
    // the connection.
    ASSERT_TRUE(client.Send(ClientFrame(kFinClose, frame->payload)));
    EXPECT_TRUE(client.WaitForEnd());
  }
  std::vector<int> codes;
  for (const Case& c : cases) codes.push_back(c.code);
  // Each case logs exactly one fault with its code, in the order of the cases.
  EXPECT_EQ(LoggedNumbers(lobby, "fault"), codes);
  // Neither a broken frame nor a fragment received before the fault may be delivered as a message.
  EXPECT_TRUE(LoggedNumbers(lobby, "message").empty());
}

TEST_F(QqLobbyProtocolTest, FragmentsAreJoinedPingsAnsweredBetweenThemAndBinaryLogged) {
  RawLobbyClient client(lobby.port());
  ASSERT_TRUE(client.Upgrade());
  // A text message in three fragments (0x01, 0x00, then the final 0x80), with a whole ping between
  // the first two, then a whole binary frame. Control frames may come between fragments.
  ASSERT_TRUE(client.Send(ClientFrame(0x01, "{\"cmd\":") + ClientFrame(kFinPing, "are you there") +
                          ClientFrame(0x00, "\"pay\"") + ClientFrame(kFinContinuation, "}") +
                          ClientFrame(kFinBinary, std::string("\0\xff", 2))));
  // The pong is the first frame back, and it echoes the ping's payload.
  const auto pong = client.ReadFrame();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->opcode, 0xA);
  EXPECT_EQ(pong->payload, "are you there");
  // The binary message is found by filtering on its flag, because an unfiltered wait would find
  // the text one first.
  const auto binary = lobby.WaitFor([](const kit::LobbyEvent& e) { return e.event == "message" && e.binary; });
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->text, std::string("\0\xff", 2));
  const auto text = lobby.WaitFor("message");
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->binary);
  EXPECT_EQ(text->text, "{\"cmd\":\"pay\"}");
  // The text's final fragment arrives before the binary frame, so its message must take the lower
  // seq even though the ping came between its fragments.
  EXPECT_LT(text->seq, binary->seq);
}

}  // namespace
}  // namespace qqlobby_test
