// The Dravon PC hall stand-in as a real process spoken to over a plain socket: it speaks plain
// frames until it hands out its key and enciphered ones after, and logs the launcher's frames
// deciphered, however the bytes were cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/tcp_hall_process.h"
#include "kit/temp_world.h"
#include "tcp_hall_test_support.h"

namespace {

using Json = nlohmann::json;
using tcp_hall_test::Cipher;
using tcp_hall_test::Decipher;
using tcp_hall_test::RawHallClient;

constexpr char kStandInDravonKey[] = "k3Yp8Wq2Zr6Tn1Lb";

std::string Frame(std::uint32_t flags, const std::string& body) {
  std::string frame;
  for (std::uint32_t word : {1000u, flags, static_cast<std::uint32_t>(body.size())}) {
    for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<char>((word >> shift) & 0xFF));
  }
  return frame + body;
}

TEST(DravonPcHallStandIn, SpeaksPlainUntilItHandsOutItsKeyAndEnciphersAfter) {
  kit::TempWorld world;
  const Json init = {{"msg_id", 1}, {"error_code", 0}, {"datastr", kStandInDravonKey}};
  const Json ticket = {{"msg_id", 2}, {"user_account", "u"}};
  kit::TcpHallProcess hall(kit::TcpHallProcess::Program("dravonpc"), world.root(),
                           Json{{"rules",
                                 {{{"on", "message"}, {"match", {{"msg_id", 1}}}, {"steps", {{{"send", init}}}}},
                                  {{"on", "message"}, {"match", {{"msg_id", 2}}}, {"steps", {{{"send", ticket}}}}}}}}
                               .dump());
  RawHallClient client(hall.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.Send(Frame(1, R"({"msg_id":1})")));
  const std::string initFrame = Frame(0, init.dump());
  EXPECT_EQ(client.Receive(initFrame.size()), initFrame);

  const std::string ask = Frame(16, Cipher(kStandInDravonKey, R"({"msg_id":2,"op_id":"3604"})"));
  ASSERT_TRUE(client.Send(ask.substr(0, 5)));
  ASSERT_TRUE(client.Send(ask.substr(5)));
  const std::string answer = client.Receive(12 + 32);
  ASSERT_EQ(answer.size(), 44u);
  EXPECT_EQ(answer.substr(0, 12), Frame(16, std::string(32, 'x')).substr(0, 12));
  EXPECT_EQ(Decipher(kStandInDravonKey, answer.substr(12)), ticket.dump());
  EXPECT_TRUE(hall.WaitForMessage({{"msg_id", 2}, {"op_id", "3604"}}));
}

}  // namespace
