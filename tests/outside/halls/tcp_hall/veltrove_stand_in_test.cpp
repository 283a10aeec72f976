// The Veltrove hall stand-in as a real process spoken to over a plain socket: it sends its
// script's messages as raw cipher and its probe, and logs the launcher's base64 and plain messages
// deciphered, however they come together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tcp_hall_process.h"
#include "kit/temp_world.h"
#include "support/text/base64_codecs.h"
#include "tcp_hall_test_support.h"

namespace {

using Json = nlohmann::json;
using tcp_hall_test::Cipher;
using tcp_hall_test::RawHallClient;

constexpr char kStandInVeltroveKey[] = "vT7q2LmX9rPa4KdE";

TEST(VeltroveHallStandIn, SendsRawCipherAndAProbeAndLogsTheLaunchersBase64AndPlainMessages) {
  kit::TempWorld world;
  const std::string hello = R"({"msg_id":"1","vtv_id":"V"})";
  kit::TcpHallProcess hall(
      kit::TcpHallProcess::Program("veltrove"), world.root(),
      Json{{"rules", {{{"on", "connect"}, {"steps", {{{"merge", {Json::parse(hello), "probe"}}}}}}}}}.dump());
  RawHallClient client(hall.port());
  ASSERT_TRUE(client.connected());
  const std::string cipher = Cipher(kStandInVeltroveKey, hello);
  const std::string got = client.Receive(cipher.size() + 1);
  EXPECT_EQ(got, cipher + std::string(1, '\0'));

  const std::string bind = "{\"msg_id\":\"9\",\"account\":\"a\"}\n";
  ASSERT_TRUE(client.Send("0" + GAMELAUNCHER::Base64EncodeString(Cipher(kStandInVeltroveKey, bind), false) +
                          "{\"cmd\":\"game_exit\"}\n"));
  // The messages are logged one by one: the last one's record comes after the others'.
  EXPECT_TRUE(hall.WaitForMessage({{"cmd", "game_exit"}}));
  const std::vector<Json> received = hall.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], Json("0"));
  EXPECT_EQ(received[1], (Json{{"msg_id", "9"}, {"account", "a"}}));
  EXPECT_EQ(received[2], (Json{{"cmd", "game_exit"}}));
}

}  // namespace
