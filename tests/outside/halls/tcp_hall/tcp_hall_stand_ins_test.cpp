// The Veltrove and Dravon PC hall stand-ins, each as a real process spoken to over a plain socket:
// what they send is their wire's form of the script's messages, and what they log is the
// launcher's side deciphered, however the bytes were cut.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "kit/tcp_hall_process.h"
#include "kit/temp_world.h"
#include "posix/unique_fd.h"
#include "support/crypto/aes_cipher.h"
#include "support/text/base64_codecs.h"

namespace {

using Json = nlohmann::json;

constexpr char kStandInVeltroveKey[] = "vT7q2LmX9rPa4KdE";
constexpr char kStandInDravonKey[] = "k3Yp8Wq2Zr6Tn1Lb";

class RawHallClient {
 public:
  explicit RawHallClient(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) { ASSERT_EQ(send(fd_.get(), bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
  // Exactly count bytes, or what came before the deadline.
  std::string Receive(std::size_t count) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      pollfd wanted{fd_.get(), POLLIN, 0};
      if (poll(&wanted, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = recv(fd_.get(), buffer, std::min(sizeof buffer, count - got.size()), 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  posix::UniqueFd fd_;
  bool connected_ = false;
};

std::string Cipher(const char* key, const std::string& text) {
  std::string cipher((text.size() + 15) / 16 * 16, '\0');
  GAMELAUNCHER::AesEncrypt(key, text.data(), static_cast<int>(text.size()), cipher.data(), false);
  return cipher;
}

std::string Decipher(const char* key, const std::string& cipher) {
  std::string plain(cipher.size(), '\0');
  GAMELAUNCHER::AesDecrypt(key, cipher.data(), static_cast<int>(cipher.size()), plain.data(), false);
  return plain.substr(0, plain.find('\0'));
}

std::string Frame(std::uint32_t flags, const std::string& body) {
  std::string frame;
  for (std::uint32_t word : {1000u, flags, static_cast<std::uint32_t>(body.size())}) {
    for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<char>((word >> shift) & 0xFF));
  }
  return frame + body;
}

TEST(VeltroveHallStandIn, SendsRawCipherAndAProbeAndLogsTheLaunchersBase64AndPlainMessages) {
  kit::TempWorld world;
  const std::string hello = R"({"msg_id":"1","vtv_id":"V"})";
  kit::TcpHallProcess hall(kit::TcpHallProcess::VeltroveProgram(), world.root(),
                           Json{{"rules", {{{"on", "connect"}, {"steps", {{{"merge", {Json::parse(hello), "probe"}}}}}}}}}
                               .dump());
  RawHallClient client(hall.port());
  ASSERT_TRUE(client.connected());
  const std::string cipher = Cipher(kStandInVeltroveKey, hello);
  const std::string got = client.Receive(cipher.size() + 1);
  EXPECT_EQ(got, cipher + std::string(1, '\0'));

  const std::string bind = "{\"msg_id\":\"9\",\"account\":\"a\"}\n";
  client.Send("0" + GAMELAUNCHER::Base64EncodeString(Cipher(kStandInVeltroveKey, bind), false) + "{\"cmd\":\"game_exit\"}\n");
  EXPECT_TRUE(hall.WaitForMessage({{"msg_id", "9"}, {"account", "a"}}));
  const std::vector<Json> received = hall.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], Json("0"));
  EXPECT_EQ(received[2], (Json{{"cmd", "game_exit"}}));
}

TEST(DravonPcHallStandIn, SpeaksPlainUntilItHandsOutItsKeyAndEnciphersAfter) {
  kit::TempWorld world;
  const Json init = {{"msg_id", 1}, {"error_code", 0}, {"datastr", kStandInDravonKey}};
  const Json ticket = {{"msg_id", 2}, {"user_account", "u"}};
  kit::TcpHallProcess hall(kit::TcpHallProcess::DravonPcProgram(), world.root(),
                           Json{{"rules",
                                 {{{"on", "message"}, {"match", {{"msg_id", 1}}}, {"steps", {{{"send", init}}}}},
                                  {{"on", "message"}, {"match", {{"msg_id", 2}}}, {"steps", {{{"send", ticket}}}}}}}}
                               .dump());
  RawHallClient client(hall.port());
  ASSERT_TRUE(client.connected());
  client.Send(Frame(1, R"({"msg_id":1})"));
  const std::string initFrame = Frame(0, init.dump());
  EXPECT_EQ(client.Receive(initFrame.size()), initFrame);

  const std::string ask = Frame(16, Cipher(kStandInDravonKey, R"({"msg_id":2,"op_id":"3604"})"));
  client.Send(ask.substr(0, 5));
  client.Send(ask.substr(5));
  const std::string answer = client.Receive(12 + 32);
  ASSERT_EQ(answer.size(), 44u);
  EXPECT_EQ(answer.substr(0, 12), Frame(16, std::string(32, 'x')).substr(0, 12));
  EXPECT_EQ(Decipher(kStandInDravonKey, answer.substr(12)), ticket.dump());
  EXPECT_TRUE(hall.WaitForMessage({{"msg_id", 2}, {"op_id", "3604"}}));
}

}  // namespace
