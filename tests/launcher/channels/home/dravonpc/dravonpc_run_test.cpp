// Whole runs of channel 3604: dvLauncher as the Dravon PC hall starts it, beside the hall stand-in
// and the demo game installed. The first frame gets the key, the second the ticket, which answers
// a login the game asked for before it came (the game started before it, so its parameters carry
// no user yet); a QR payment opens the payment window with its image
// in a private file that the game's close of the window removes; the hall's message 3 closes the
// game and the run ends with 0. Without a hall the launcher ends by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/tcp_hall_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kDravonRunKey[] = "k3Yp8Wq2Zr6Tn1Lb";
constexpr char kDravonRunTicket[] = "DV-TICKET-51e2c9";

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type) + data;
  png += typed;
  PutBigEndian(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A grey 8 x 8 PNG.
std::string MakeQrPng() {
  std::string rows;
  for (int y = 0; y < 8; ++y) rows += std::string(1, '\0') + std::string(8, '\x80');
  std::string packed(compressBound(rows.size()), '\0');
  uLongf packedSize = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
           rows.size());
  packed.resize(packedSize);
  std::string header;
  PutBigEndian(header, 8);
  PutBigEndian(header, 8);
  header += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

// The QR images in the folder.
std::vector<std::string> QrImages(const std::string& folder) {
  std::vector<std::string> images;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find("_qrpayinfo_") != std::string::npos) images.push_back(entry.path());
  }
  return images;
}

Json HallRule(const Json& match, const Json& steps) {
  return {{"on", "message"}, {"match", match}, {"steps", steps}};
}

kit::ChannelRunSetup DravonSetup(const std::string& qrFolder) {
  kit::ChannelRunSetup setup;
  setup.opId = "3604";
  setup.windowVisible = false;
  if (!qrFolder.empty()) setup.routes = Json::array({{{"prefix", "/qr/"}, {"files", qrFolder}}});
  return setup;
}

TEST(DravonPcRun, KeyTicketQrPaymentAndTheHallsCloseMakeAWholeRun) {
  kit::TempWorld scratch;
  const std::string qrFolder = scratch.Path("qr");
  std::filesystem::create_directories(qrFolder);
  const std::string png = MakeQrPng();
  scratch.WriteFile("qr/code.png", png);
  kit::ChannelRun run(DravonSetup(qrFolder));
  const std::string tempFolder = run.installation.world.Path("tmp");
  std::filesystem::create_directories(tempFolder);
  run.installation.world.SetEnv("TMPDIR", tempFolder);

  const Json qrpayinfo = {{"code", 0}, {"data", {{"qrcode", {{"png", run.installation.services().url("/qr/code.png")}}}}}};
  const Json rules = Json::array({
      HallRule({{"msg_id", 1}}, Json::array({{{"send", {{"msg_id", 1}, {"error_code", 0}, {"datastr", kDravonRunKey}}}}})),
      // The ticket comes only once the game's early login request and its payment were handled.
      HallRule({{"msg_id", 5}},
               Json::array({{{"send", {{"msg_id", "2"}, {"user_account", "dv_77"}, {"user_ticketdata", kDravonRunTicket}}}},
                            {{"send", {{"msg_id", 5}, {"qrpayinfo", qrpayinfo.dump()}}}}})),
  });
  kit::TcpHallProcess hall(kit::TcpHallProcess::Program("dravonpc"), run.installation.world.root(),
                           Json{{"rules", rules}}.dump());
  run.InstallGame({{"events_file", "events.txt"},
                   {"stay_open", true},
                   {"on_close", Json::array({{{"cmd", 409}}})},
                   {"commands", Json::array({{{"cmd", 272}, {"action", "exeToGameLogin"}, {"params", "{}"}},
                                             {{"cmd", 264}, {"params", R"({"cmd":"payqr","param":"order-1"})"}},
                                             {{"wait_event", true}},
                                             {{"cmd", 272}, {"action", "qrpayinfo_close"}, {"params", "{}"}, {"delay_ms", 6000}}})}});
  kit::ChildProcess launcher = run.StartLauncher({"port=" + std::to_string(hall.port()), "gamealttag=7"});

  const Json first = {{"msg_id", 1}, {"op_id", "3604"}, {"game_altIndex", 7}};
  EXPECT_TRUE(hall.WaitFor([&](const Json& e) {
    return e.value("event", "") == "message" && e.value("flags", 0) == 1 &&
           Json::parse(e.value("text", "null"), nullptr, false).value("msg_id", 0) == 1;
  })) << "no plain first frame";
  const auto ask = hall.WaitFor([](const Json& e) {
    return e.value("event", "") == "message" && Json::parse(e.value("text", "null"), nullptr, false).value("msg_id", 0) == 2;
  });
  ASSERT_TRUE(ask) << "no ticket request";
  EXPECT_EQ(ask->value("flags", 0), 16) << "the ticket request went out plain";
  const auto pay = hall.WaitForMessage({{"msg_id", 5}, {"payparam", "order-1"}});
  EXPECT_TRUE(pay) << "the QR payment did not reach the hall";

  ASSERT_TRUE(kit::WaitUntil([&] { return !QrImages(tempFolder).empty(); }, std::chrono::seconds(30)))
      << "no QR image";
  const std::string image = QrImages(tempFolder).front();
  // The file is made before its bytes are written into it.
  EXPECT_TRUE(kit::WaitUntil([&] { return kit::ReadFile(image) == png; }, std::chrono::seconds(30)));
  struct stat info {};
  ASSERT_EQ(stat(image.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_NE(FindWindowW(L"DravonPCQRPayInfoWndClass", nullptr), nullptr);
  EXPECT_TRUE(kit::WaitUntil([&] { return QrImages(tempFolder).empty(); }, std::chrono::seconds(30)))
      << "closing the payment window left its image";
  EXPECT_TRUE(kit::WaitUntil([&] { return FindWindowW(L"DravonPCQRPayInfoWndClass", nullptr) == nullptr; }));

  // Written compactly, with no line break of its own: the game's events file ends each event with
  // one line end.
  EXPECT_EQ(kit::ReadFile(run.GameFolder() + "events.txt"),
            std::string(R"({"cmd":"exeToGameLogin","data":")") + kDravonRunTicket + "\"}\n");

  hall.SetScript(Json{{"rules", Json::array({{{"on", "load"}, {"steps", Json::array({{{"send", {{"msg_id", 3}}}}})}}})}}
                     .dump());
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  EXPECT_EQ(run.SecretsInLogs({kDravonRunTicket, kDravonRunKey}), std::vector<std::string>());
}

// The hall ends the launcher while the payment window shows its code: the image does not stay in
// the shared temp folder.
TEST(DravonPcRun, TheQrImageGoesWhenTheLauncherEndsWithThePaymentWindowOpen) {
  kit::TempWorld scratch;
  const std::string qrFolder = scratch.Path("qr");
  std::filesystem::create_directories(qrFolder);
  scratch.WriteFile("qr/code.png", MakeQrPng());
  kit::ChannelRun run(DravonSetup(qrFolder));
  const std::string tempFolder = run.installation.world.Path("tmp");
  std::filesystem::create_directories(tempFolder);
  run.installation.world.SetEnv("TMPDIR", tempFolder);

  const Json qrpayinfo = {{"code", 0}, {"data", {{"qrcode", {{"png", run.installation.services().url("/qr/code.png")}}}}}};
  const Json rules = Json::array({
      HallRule({{"msg_id", 1}}, Json::array({{{"send", {{"msg_id", 1}, {"error_code", 0}, {"datastr", kDravonRunKey}}}}})),
      HallRule({{"msg_id", 5}},
               Json::array({{{"send", {{"msg_id", "2"}, {"user_account", "dv_77"}, {"user_ticketdata", kDravonRunTicket}}}},
                            {{"send", {{"msg_id", 5}, {"qrpayinfo", qrpayinfo.dump()}}}}})),
  });
  kit::TcpHallProcess hall(kit::TcpHallProcess::Program("dravonpc"), run.installation.world.root(),
                           Json{{"rules", rules}}.dump());
  run.InstallGame({{"stay_open", true},
                   {"on_close", Json::array({{{"cmd", 409}}})},
                   {"commands", Json::array({{{"cmd", 272}, {"action", "exeToGameLogin"}, {"params", "{}"}},
                                             {{"cmd", 264}, {"params", R"({"cmd":"payqr","param":"order-1"})"}}})}});
  kit::ChildProcess launcher = run.StartLauncher({"port=" + std::to_string(hall.port()), "gamealttag=7"});

  ASSERT_TRUE(kit::WaitUntil([&] { return !QrImages(tempFolder).empty(); }, std::chrono::seconds(30)))
      << "no QR image";
  hall.SetScript(Json{{"rules", Json::array({{{"on", "load"}, {"steps", Json::array({{{"send", {{"msg_id", 3}}}}})}}})}}
                     .dump());
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  EXPECT_EQ(QrImages(tempFolder), std::vector<std::string>()) << "the image outlived the launcher";
}

// A port where a hall was and is no more: "port=" and its number.
std::string GoneHallsPort(const kit::ChannelRun& run) {
  kit::TcpHallProcess gone(kit::TcpHallProcess::Program("dravonpc"), run.installation.world.root(), R"({"rules":[]})");
  const int port = gone.port();
  EXPECT_EQ(gone.Stop(), 0);
  return "port=" + std::to_string(port);
}

// A hall that is not there: the link fails before the launcher waits, and it ends by itself.
TEST(DravonPcRun, WithoutAHallTheLauncherEndsWithItsCode) {
  kit::ChannelRun run(DravonSetup(""));
  run.InstallGame({});
  EXPECT_EQ(run.RunLauncher({GoneHallsPort(run)}), 158);
  EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started without a hall";
}

// A secret's item inside another entry's value, as a hall passing on a page or an address might
// write it: no file the run leaves (its log, its debugger output) shows the secret.
TEST(DravonPcRun, ASecretInsideAnotherValueReachesNoFileInTheClear) {
  struct LineCase {
    const char* name;
    const char* entry;
    const char* secret;
  };
  const LineCase cases[] = {
      {"a ticket in a page's query", "--page=index.html?ticket=DVPC-page-3e7a1", "DVPC-page-3e7a1"},
      {"a token in a path's query", "--url=/login?token=DVPC-path-8b20f", "DVPC-path-8b20f"},
      {"a token after colons", "--a:b:token=DVPC-colons-5c9d4", "DVPC-colons-5c9d4"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(DravonSetup(""));
    run.KeepDebugOutput();
    run.InstallGame({});
    EXPECT_EQ(run.RunLauncher({GoneHallsPort(run), c.entry}), 158);
    EXPECT_TRUE(run.installation.LogContains("[Dravongame channel] handle args:")) << "no line to search";
    EXPECT_EQ(run.SecretsInWorld({c.secret}), std::vector<std::string>());
  }
}

// Spellings a careless or hostile partner may use, each followed by an entry of its own that it
// may hide: no file the run leaves shows a value.
TEST(DravonPcRun, SecretsSpeltAnyHowReachNoFileInTheClear) {
  const std::vector<std::vector<std::string>> spellings = {
      {"--x=%251code%3DDVPC-7a01"},
      {"--y=%252code=DVPC-7a02"},
      {"key\u200BDVPC-7a03:x"},
      {"to%E2%80%8Bken=DVPC-7a04"},
      {"%EF%BD%94%EF%BD%8F%EF%BD%8B%EF%BD%85%EF%BD%8E=DVPC-7a05"},
      {"--token-DVPC-7a06=def"},
      {"--token", "|=", "DVPC-7a07"},
      {"--password=??", "DVPC-7a08"},
      {"--a=key=1,token=", "DVPC-7a09"},
      {"--url=https://player:DVPC-7a10@host.test/p"},
      {"--token", "\uFE66\uFE66", "DVPC-7a11"},
      {"--to\u034Fken=DVPC-7a12"},
  };
  kit::ChannelRun run(DravonSetup(""));
  run.KeepDebugOutput();
  run.InstallGame({});
  std::vector<std::string> args = {GoneHallsPort(run)};
  std::vector<std::string> values;
  for (const std::vector<std::string>& spelling : spellings) {
    args.insert(args.end(), spelling.begin(), spelling.end());
    args.push_back("gamealttag=3");
    values.push_back(spelling.back().substr(spelling.back().find("DVPC-"), 9));
  }
  EXPECT_EQ(run.RunLauncher(args), 158);
  EXPECT_TRUE(run.installation.LogContains("[Dravongame channel] handle args:")) << "no line to search";
  EXPECT_EQ(run.SecretsInWorld(values), std::vector<std::string>());
}

TEST(DravonPcRun, ALineWithoutAPortRefusesTheStart) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"port="}, {"gamealttag=3"}}) {
    kit::ChannelRun run(DravonSetup(""));
    run.InstallGame({});
    EXPECT_EQ(run.RunLauncher(args), 151);
  }
}

// QR answers one after another while every image stalls: each new payment window replaces the
// download before it without waiting for it, so the hall's message 3 that follows them is handled
// at once, the game gets its close and the run ends with 0.
TEST(DravonPcRun, QrAnswersWhoseImagesStallDoNotHoldUpTheHallsClose) {
  kit::ChannelRunSetup setup = DravonSetup("");
  setup.routes =
      Json::array({{{"method", "GET"}, {"prefix", "/qr/"}, {"replies", Json::array({{{"action", "stall"}}})}}});
  kit::ChannelRun run(setup);
  const Json qrpayinfo = {{"code", 0},
                          {"data", {{"qrcode", {{"png", run.installation.services().url("/qr/stalled.png")}}}}}};
  Json answers = Json::array();
  for (int i = 0; i < 5; ++i) answers.push_back({{"send", {{"msg_id", 5}, {"qrpayinfo", qrpayinfo.dump()}}}});
  answers.push_back({{"send", {{"msg_id", 3}}}});
  const Json rules = Json::array({
      HallRule({{"msg_id", 1}},
               Json::array({{{"send", {{"msg_id", 1}, {"error_code", 0}, {"datastr", kDravonRunKey}}}}})),
      HallRule({{"msg_id", 5}}, answers),
  });
  kit::TcpHallProcess hall(kit::TcpHallProcess::Program("dravonpc"), run.installation.world.root(),
                           Json{{"rules", rules}}.dump());
  // The game closes the last payment window as it goes.
  run.InstallGame(
      {{"stay_open", true},
       {"on_close", Json::array({{{"cmd", 272}, {"action", "qrpayinfo_close"}, {"params", "{}"}}, {{"cmd", 409}}})},
       {"commands", Json::array({{{"cmd", 264}, {"params", R"({"cmd":"payqr","param":"order-2"})"}}})}});
  kit::ChildProcess launcher = run.StartLauncher({"port=" + std::to_string(hall.port())});

  ASSERT_TRUE(hall.WaitForMessage({{"msg_id", 5}, {"payparam", "order-2"}})) << "the QR payment did not reach the hall";
  // Well below the 12 s that each stalled download may take: no answer waits for the one before.
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(30)), 0);
}

}  // namespace
