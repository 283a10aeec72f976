/*
 * Connection attempts with malformed TCP or WebSocket URLs must be rejected by connect itself,
 * which returns id 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "hallnet/manager.h"

namespace {

TEST(Addresses, MalformedUrlsStartNothing) {
  struct Case {
    bool webSocket;
    std::string url;
  } cases[] = {
      {false, ""},
      {false, "tcp://"},
      {false, "tcp://localhost"},
      {false, "tcp://:80"},
      {false, "tcp://localhost:"},
      {false, "tcp://localhost:0"},
      {false, "tcp://localhost:65536"},
      {false, "tcp://localhost:12a"},
      {false, "tcp://localhost:80/path"},
      {false, "http://localhost:80"},
      {false, "tcp://local host:80"},
      {true, "tcp://localhost:80/"},
      {true, "https://localhost:80/"},
      {true, "http://localhost/websocket"},
      {true, "http://localhost:80/a b"},
      {true, "http://localhost:80/a\r\nX-Injected: 1"},
      {true, "http://localhost:80/a#fragment"},
  };
  // The manager is never polled and the handlers are null, so each rejection has to come straight
  // from the call, before anything runs.
  hallnet::Manager manager;
  for (const auto& c : cases) {
    auto id =
        c.webSocket ? manager.connectWebSocket(c.url, nullptr, nullptr) : manager.connect(c.url, nullptr, nullptr);
    EXPECT_EQ(id, 0u) << c.url;
  }
}

}  // namespace
