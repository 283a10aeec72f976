/*
 * Feeds a hallnet WebSocket client malformed server bytes through a local test server and checks
 * how the client gives up. Each case opens a fresh WebSocketSession and writes raw bytes straight
 * onto the TCP connection, so framing rules can be broken at will. ExpectFailed then checks the
 * Close status, the client's masked close frame with its code, and the dropped connection. The
 * last two tests instead watch for a truncation or an orderly end after the peer hangs up. No
 * failing case may deliver a partial or rejected message to the recorder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::WebSocketSession;

// One table row: a name shown through SCOPED_TRACE and the exact bytes written raw, which may hold
// several frames or stop partway through one.
struct BadInputCase {
  const char* name;
  std::string bytes;
};

// The client fails the connection: a close frame with the code, then the TCP connection goes.
void ExpectFailed(WebSocketSession& s, Status status, std::uint16_t code) {
  // The Close event is awaited before the server reads the client's close frame. That frame must
  // be masked, and its payload is the bare code with no reason.
  auto close = s.recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, status);
  auto frame = s.server.ReceiveFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->opcode, kit::kWsClose);
  EXPECT_TRUE(frame->masked);
  EXPECT_EQ(frame->payload, kit::WebSocketClosePayload(code));
  EXPECT_TRUE(s.server.tcp().WaitForClose());
  EXPECT_TRUE(s.recorder.Data(Event::WsMessage).empty());
}

TEST(WebSocketBadInput, OverLongMessagesFailTheConnection) {
  // With the 1024-byte limit, the first row declares 1025 bytes in one header and sends no
  // payload, so the refusal has to come from the header alone. The second totals 600 + 600 = 1200
  // over a fragment and a continuation header. The third declares 2^40 bytes with nothing behind
  // it.
  const BadInputCase cases[] = {
      {"one frame over the limit", kit::EncodeWebSocketHeader(0x81, 1025)},
      {"fragments over the limit",
       kit::EncodeWebSocketFrame(kit::kWsText, std::string(600, 'a'), false) + kit::EncodeWebSocketHeader(0x80, 600)},
      {"a terabyte declared", kit::EncodeWebSocketHeader(0x82, 1ull << 40)},
  };
  hallnet::Limits limits;
  limits.maxMessageSize = 1024;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open(limits));
    ASSERT_TRUE(s.server.tcp().Send(c.bytes));
    ExpectFailed(s, Status::TooLarge, 1009);
  }
}

// The limit counts the joined message, not a frame: 1000 + 24 = 1024 equals maxMessageSize, so the
// message is delivered whole.
TEST(WebSocketBadInput, AMessageOfExactlyTheLimitArrives) {
  hallnet::Limits limits;
  limits.maxMessageSize = 1024;
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open(limits));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, std::string(1000, 'a'), false));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsContinuation, std::string(24, 'b')));
  ASSERT_TRUE(s.recorder.WaitFor(Event::WsMessage));
  EXPECT_EQ(s.recorder.Data(Event::WsMessage)[0].size(), 1024u);
}

TEST(WebSocketBadInput, ProtocolErrorsFailTheConnection) {
  // Builds a close frame from a code and a reason; passing final as false makes a fragmented
  // close.
  auto closeWith = [](std::uint16_t code, std::string_view reason = "", bool final = true) {
    return kit::EncodeWebSocketFrame(kit::kWsClose, kit::WebSocketClosePayload(code, reason), final);
  };
  // Each row breaks one framing or close rule, and all of them end in ProtocolError. In "close
  // over 125 bytes", the 2-byte code plus 124 reason bytes make 126, one past the bound the ping
  // row also crosses. A one-byte close payload is too short to hold a code.
  const BadInputCase cases[] = {
      {"masked server frame", kit::EncodeWebSocketHeader(0x81, 3, true) + "mask" + "abc"},
      {"first reserved bit", kit::EncodeWebSocketHeader(0xC1, 1) + "a"},
      {"second reserved bit", kit::EncodeWebSocketHeader(0xA1, 1) + "a"},
      {"third reserved bit", kit::EncodeWebSocketHeader(0x91, 1) + "a"},
      {"unknown data opcode", kit::EncodeWebSocketHeader(0x83, 0)},
      {"unknown control opcode", kit::EncodeWebSocketHeader(0x8B, 0)},
      {"continuation without a start", kit::EncodeWebSocketFrame(kit::kWsContinuation, "a")},
      {"fragmented ping", kit::EncodeWebSocketFrame(kit::kWsPing, "a", false)},
      {"ping over 125 bytes", kit::EncodeWebSocketFrame(kit::kWsPing, std::string(126, 'p'))},
      {"close over 125 bytes", closeWith(1000, std::string(124, 'r'))},
      {"fragmented close", closeWith(1000, "", false)},
      {"new message inside a fragmented one",
       kit::EncodeWebSocketFrame(kit::kWsText, "a", false) + kit::EncodeWebSocketFrame(kit::kWsText, "b")},
      {"64-bit length with its top bit set", std::string("\x81\x7F\x80\0\0\0\0\0\0\0", 10)},
      {"close with a one-byte payload", kit::EncodeWebSocketFrame(kit::kWsClose, "\x03")},
      {"close with a code never sent", closeWith(1005)},
      {"close with a code below 1000", closeWith(999)},
      {"close with the reserved code 1004", closeWith(1004)},
      {"close with the TLS failure code 1015", closeWith(1015)},
      {"close with an unassigned code 2999", closeWith(2999)},
      {"close with a code past 4999", closeWith(5000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open());
    ASSERT_TRUE(s.server.tcp().Send(c.bytes));
    ExpectFailed(s, Status::ProtocolError, 1002);
  }
}

// The helpers build text or continuation frames that are final unless told otherwise.
TEST(WebSocketBadInput, TextThatIsNotUtf8FailsTheConnection) {
  auto text = [](std::string_view payload, bool final = true) {
    return kit::EncodeWebSocketFrame(kit::kWsText, payload, final);
  };
  auto continuation = [](std::string_view payload, bool final = true) {
    return kit::EncodeWebSocketFrame(kit::kWsContinuation, payload, final);
  };
  // Validation runs across fragment boundaries. A code point begun in one fragment must be
  // finished correctly in the next, and one still open when the final fragment ends fails, even if
  // that final fragment is empty. A close reason is held to the same rule.
  const BadInputCase cases[] = {
      {"byte that never starts a code point", text("ok\xFF")},
      {"stray continuation byte", text("\x80")},
      {"overlong slash", text("\xC0\xAF")},
      {"overlong three-byte form", text("\xE0\x9F\xBF")},
      {"overlong four-byte form", text("\xF0\x8F\xBF\xBF")},
      {"surrogate", text("\xED\xA0\x80")},
      {"past U+10FFFF", text("\xF4\x90\x80\x80")},
      {"code point cut short by the next one", text("\xE2\x82"
                                                    "a")},
      {"code point cut short at the end", text("a\xE2\x82")},
      {"broken in a later fragment", text("fine so far", false) + continuation("\xFF")},
      {"code point begun in one fragment, broken in the next", text("\xE2", false) + continuation("\x28\xA1")},
      {"code point cut short at the end of the last fragment", text("\xE2", false) + continuation("\x82")},
      {"code point cut short before an empty last fragment", text("\xF0\x9F\x98", false) + continuation("")},
      {"close reason", kit::EncodeWebSocketFrame(kit::kWsClose, kit::WebSocketClosePayload(1000, "bye\xFF"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open());
    ASSERT_TRUE(s.server.tcp().Send(c.bytes));
    ExpectFailed(s, Status::InvalidText, 1007);
  }
}

// When the peer hangs up partway through a frame or a fragmented message, the status is Truncated
// and nothing is delivered. No close frame is checked because the connection is already gone.
TEST(WebSocketBadInput, PeerClosingMidFrameTruncates) {
  const BadInputCase cases[] = {
      {"after one header byte", "\x81"},
      {"inside the extended length", std::string("\x81\x7E\x01", 3)},
      {"inside the payload", kit::EncodeWebSocketHeader(0x81, 10) + "abc"},
      {"between fragments", kit::EncodeWebSocketFrame(kit::kWsText, "abc", false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open());
    ASSERT_TRUE(s.server.tcp().Send(c.bytes));
    s.server.tcp().CloseConnection();
    auto close = s.recorder.WaitFor(Event::Close);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->status, Status::Truncated);
    EXPECT_TRUE(s.recorder.Data(Event::WsMessage).empty());
  }
}

// A whole message followed by a hang-up without a close frame ends as Closed, and the message
// still arrives. After that, sendWebSocket returns 0.
TEST(WebSocketBadInput, PeerClosingBetweenMessagesIsAnOrderlyEnd) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, "last words"));
  s.server.tcp().CloseConnection();
  auto close = s.recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::Closed);
  EXPECT_EQ(s.recorder.Data(Event::WsMessage), (std::vector<std::string>{"last words"}));
  EXPECT_EQ(s.client().sendWebSocket(s.id, hallnet::Opcode::Text, "too late"), 0u);
}

}  // namespace
