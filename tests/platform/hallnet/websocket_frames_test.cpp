/*
 * Checks how the hallnet client encodes outgoing WebSocket frames and decodes incoming ones, using
 * one session per test. Server frames arrive through SendFrame or raw TCP writes, so segment
 * boundaries can be chosen. Each step waits until the recorder holds one more message than a
 * running count, then compares that entry. The tests cover masking, every payload length encoding,
 * several frames in one segment, a frame split over segments, fragment joining, UTF-8 split over
 * fragments, and pings inside a fragmented message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Opcode;
using hallnet_test::WebSocketSession;

// Byte i is i*7+3 truncated to a char; bytes 0, 1 and 2 are 3, 10 and 17. Because 7 is odd, any
// 256 consecutive bytes all differ, so a dropped, doubled or shifted byte changes the comparison.
std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 + 3);
  return text;
}

TEST(WebSocketFrames, ClientFramesAreFinalAndMaskedWithFreshMasks) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // sendWebSocket returns the bytes written: 2 header bytes, a 4-byte mask and the 15-byte
  // payload, 21 in all.
  EXPECT_EQ(s.client().sendWebSocket(s.id, Opcode::Text, "{\"cmd\":\"hello\"}"), 2u + 4u + 15u);
  EXPECT_EQ(s.client().sendWebSocket(s.id, Opcode::Binary, std::string("\0\1\2", 3)), 2u + 4u + 3u);
  auto text = s.server.ReceiveFrame();
  auto binary = s.server.ReceiveFrame();
  ASSERT_TRUE(text && binary);
  EXPECT_TRUE(text->final && text->masked);
  EXPECT_EQ(text->opcode, kit::kWsText);
  EXPECT_EQ(text->payload, "{\"cmd\":\"hello\"}");
  EXPECT_TRUE(binary->final && binary->masked);
  EXPECT_EQ(binary->opcode, kit::kWsBinary);
  EXPECT_EQ(binary->payload, std::string("\0\1\2", 3));
  // Two frames sent back to back must not share one mask.
  EXPECT_NE(text->mask, binary->mask);
}

TEST(WebSocketFrames, EveryLengthEncodingBothWays) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // Up to 125 bytes the length fits the second header byte, giving 2 + 4 = 6. From 126 to 65535 a
  // 2-byte length is added, giving 8, and from 65536 up an 8-byte length, giving 14. Each boundary
  // and its neighbour go both ways on one connection.
  struct Case {
    std::size_t size;
    std::size_t header;  // of the client's frame, mask included
  } cases[] = {{0, 6}, {1, 6}, {125, 6}, {126, 8}, {127, 8}, {65535, 8}, {65536, 14}, {200000, 14}};
  std::size_t delivered = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string payload = Pattern(c.size);
    EXPECT_EQ(s.client().sendWebSocket(s.id, Opcode::Binary, payload), c.header + c.size);
    auto frame = s.server.ReceiveFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload, payload);
    ASSERT_TRUE(s.server.SendFrame(kit::kWsBinary, payload));
    // delivered counts the messages already recorded, so the wait is for exactly this echo, and
    // the index below picks it.
    ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == delivered + 1; }));
    EXPECT_EQ(s.recorder.Data(Event::WsMessage)[delivered], payload);
    EXPECT_EQ(s.recorder.records().back().opcode, Opcode::Binary);
    ++delivered;
  }
}

TEST(WebSocketFrames, TwoMessagesInOneSegmentArriveAsTwoMessages) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  ASSERT_TRUE(s.server.tcp().Send(kit::EncodeWebSocketFrame(kit::kWsText, "{\"a\":1}") +
                                  kit::EncodeWebSocketFrame(kit::kWsText, "{\"b\":2}")));
  ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == 2; }));
  EXPECT_EQ(s.recorder.Data(Event::WsMessage), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
}

TEST(WebSocketFrames, OneMessageInTwoSegmentsArrivesWhole) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // The message is 9 + 200 + 2 = 211 bytes, past 125, so the frame's header carries a 2-byte
  // extended length. The splits below fall at offsets 1, 3, 4 and 100.
  std::string message = "{\"text\":\"" + std::string(200, 'x') + "\"}";
  std::string frame = kit::EncodeWebSocketFrame(kit::kWsText, message);
  // Inside the first two header bytes, inside the extended length, right after the header,
  // inside the payload.
  for (std::size_t split : {1, 3, 4, 100}) {
    SCOPED_TRACE(split);
    std::size_t before = s.recorder.Data(Event::WsMessage).size();
    ASSERT_TRUE(s.server.tcp().Send(frame.substr(0, split)));
    // Lets the client consume the first part before checking that nothing was delivered from it.
    ASSERT_NO_FATAL_FAILURE(s.SyncWithClient());
    EXPECT_EQ(s.recorder.Data(Event::WsMessage).size(), before);
    ASSERT_TRUE(s.server.tcp().Send(frame.substr(split)));
    ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == before + 1; }));
    EXPECT_EQ(s.recorder.Data(Event::WsMessage).back(), message);
  }
}

TEST(WebSocketFrames, FragmentedMessagesAreJoined) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // The first frame's opcode decides the delivered opcode. Empty fragments are allowed anywhere,
  // and a message made only of empty fragments arrives as an empty string.
  struct Case {
    std::uint8_t opcode;
    std::vector<std::string> fragments;
    Opcode delivered;
  } cases[] = {
      {kit::kWsText, {"Hel", "lo, ", "world"}, Opcode::Text},
      {kit::kWsBinary, {std::string("\0\1", 2), std::string("\2", 1)}, Opcode::Binary},
      {kit::kWsText, {"", "", "end"}, Opcode::Text},
      {kit::kWsText, {"", ""}, Opcode::Text},
  };
  std::size_t delivered = 0;
  for (const auto& c : cases) {
    std::string whole;
    for (std::size_t i = 0; i < c.fragments.size(); ++i) {
      bool last = i + 1 == c.fragments.size();
      ASSERT_TRUE(s.server.SendFrame(i == 0 ? c.opcode : kit::kWsContinuation, c.fragments[i], last));
      whole += c.fragments[i];
    }
    ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == delivered + 1; }));
    EXPECT_EQ(s.recorder.Data(Event::WsMessage)[delivered], whole);
    EXPECT_EQ(s.recorder.records().back().opcode, c.delivered);
    ++delivered;
  }
}

TEST(WebSocketFrames, TextSplitInsideItsCodePointsArrivesWhole) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // The edges of every UTF-8 length and around the surrogates: U+007F, U+0080, U+07FF, U+0800,
  // U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF.
  const std::string edges =
      "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
  struct Case {
    const char* name;
    std::vector<std::string> fragments;
  } cases[] = {
      {"edges in one frame", {edges}},
      {"euro sign over two fragments", {"\xE2", "\x82\xAC"}},
      {"four-byte code point over four fragments", {"\xF0", "\x9F", "\x98", "\x80"}},
      {"split after a lead byte, then empty fragments", {"a\xC3", "", "\xA9", ""}},
  };
  std::size_t delivered = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whole;
    for (std::size_t i = 0; i < c.fragments.size(); ++i) {
      bool last = i + 1 == c.fragments.size();
      ASSERT_TRUE(s.server.SendFrame(i == 0 ? kit::kWsText : kit::kWsContinuation, c.fragments[i], last));
      whole += c.fragments[i];
    }
    ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == delivered + 1; }));
    EXPECT_EQ(s.recorder.Data(Event::WsMessage)[delivered], whole);
    ++delivered;
  }
  // No valid split, even one across empty fragments, may be taken for bad text and close the
  // connection.
  EXPECT_TRUE(s.client().isWebSocketOpen(s.id));
}

TEST(WebSocketFrames, PingIsAnsweredWithItsPayloadEvenBetweenFragments) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // A ping and an unasked pong sit between the two halves of a text message. Each ping is answered
  // in order with its own payload, the pong is ignored, and the halves still join into one
  // message.
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, "first half, ", false));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsPing, "are you there?"));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsPong, "unasked"));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsContinuation, "second half"));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsPing, ""));
  for (std::string expected : {"are you there?", ""}) {
    auto pong = s.server.ReceiveFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, kit::kWsPong);
    EXPECT_TRUE(pong->masked && pong->final);
    EXPECT_EQ(pong->payload, expected);
  }
  ASSERT_TRUE(s.recorder.WaitFor(Event::WsMessage));
  EXPECT_EQ(s.recorder.Data(Event::WsMessage), (std::vector<std::string>{"first half, second half"}));
}

}  // namespace
