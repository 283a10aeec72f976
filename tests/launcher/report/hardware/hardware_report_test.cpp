// The hardware report's runs against a real services process playing the collection service, on a
// fixture machine, with a clock the test moves.
#include "report/hardware/hardware_report.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/base/json/json_text.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "report/hardware/hardware_throttle.h"
#include "sysinfo/machine_fixture.h"
#include "windows.h"

namespace {

using namespace GAMELAUNCHER;

// This is the starting clock in seconds. The ticks stored below are this value, and this value
// plus 2592000.
constexpr std::int64_t kStart = 1700000000;

// A script whose POST /collect gives these reply objects in turn.
std::string CollectScript(const std::vector<std::string>& replies) {
  std::string joined;
  for (const std::string& reply : replies) joined += (joined.empty() ? "" : ",") + reply;
  return R"({"routes":[{"method":"POST","path":"/collect","replies":[)" + joined + "]}]}";
}

// Wraps a body and an HTTP status into one reply object of the services script; the status
// defaults to 200.
std::string Answer(const std::string& body, int status = 200) {
  Json::Value reply;
  reply["status"] = status;
  reply["body"] = body;
  return WriteCompactJson(reply);
}

Json::Value ParseJson(const std::string& text) {
  Json::Value root;
  std::istringstream in(text);
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors << text;
  return root;
}

class HardwareReportTest : public testing::Test {
 protected:
  // world is declared before machine and so is built first, which the fixture machine made on it
  // needs. services is declared after both, so it is torn down first.
  HardwareReportTest() : machine(world) {}

  // Each start points the texts at the new process, so a case that starts the services again posts
  // to the new one.
  void StartServices(const std::vector<std::string>& replies) {
    std::filesystem::create_directories(world.Path("services"));
    services = std::make_unique<kit::ServicesProcess>(world.Path("services"), CollectScript(replies));
    texts.collectUrl = services->url("/collect");
  }
  HardwareReportOptions Options() {
    // The clock reads the atomic now on every call, so the test moves the report's time between
    // runs just by assigning now.
    return HardwareReportOptions{[this] { return now.load(); }, PostBounds{}};
  }
  std::wstring WorkDir() const {
    std::string folder = world.Path("work/");
    // Widens the path byte by byte, which holds only for ASCII paths.
    return std::wstring(folder.begin(), folder.end());
  }
  std::wstring General(const wchar_t* key) const {
    wchar_t value[64] = {};
    // Reads a key of [General] in the throttle file; an absent key or file gives an empty string.
    GetPrivateProfileStringW(L"General", key, L"", value, 64, HardwareConfigPath(WorkDir()).c_str());
    return value;
  }
  std::size_t Posts() const { return services->requests().size(); }

  kit::TempWorld world;
  report_test::MachineFixture machine;
  std::unique_ptr<kit::ServicesProcess> services;
  // StartServices fills in the collect URL. The space in the device id reaches the record as
  // client_id "device%201".
  ReportContext texts{"device 1", "", "408", "3281", "", "1.2.5.1003"};
  std::atomic<std::int64_t> now{kStart};
};

TEST_F(HardwareReportTest, PostsTheMachineAndThrottlesAfterTheAcknowledgement) {
  StartServices({Answer(R"({"code":0})")});
  HardwareReport report(Options());
  // What the run prints to standard output is captured and thrown away.
  testing::internal::CaptureStdout();
  report.Start(texts, WorkDir());
  report.Wait();
  testing::internal::GetCapturedStdout();

  std::vector<kit::ServicesRequest> requests = services->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/collect");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");  // none of our own
  const std::string& body = requests[0].body;
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), '\n');
  Json::Value posted = ParseJson(body);
  ASSERT_TRUE(posted.isArray() && posted.size() == 1u) << body;
  Json::Value record = posted[0];
  // The free space is the world's volume's, whatever it is now.
  EXPECT_TRUE(std::regex_match(record["free_hard_disk"].asString(), std::regex("[0-9]+MB"))) << body;
  // Removing the free space lets the rest be compared whole against a fixed record. That record
  // holds the fixture machine's values and empty dx_ver, browser_ver and default_browser.
  record.removeMember("free_hard_disk");
  EXPECT_EQ(record, ParseJson(R"({"account":"","browser_ver":"","business_id":"2","client_id":"device%201",
      "clock_speed":"3.60GHZ","cpu_brand":"Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz","cpu_vendor":"GenuineIntel",
      "default_browser":"","display_resolution":"1920*1080","dx_ver":"","game_id":"408","ie_ver":"",
      "language":"zh_CN","manufacturer":"LENOVO","model":"ThinkPad%20X1","monitor_count":1,"op_id":"3281",
      "os_ver":"Debian GNU/Linux 12_10.0.19045","pc_type":"Notebook","processor_logical":12,
      "processor_physical":6,"ram":"16GB","tag":"micro_client_hardware_info","total_hard_disk":"487424MB",
      "touch_input":0,"version":"1.2.5.1003","video_card":"NVIDIA GeForce RTX 3060","video_card_count":1,
      "vram":"4095M"})"));
  // The acknowledgement stores a try count of 1, with the run's clock as the tick.
  EXPECT_EQ(General(L"hardware_trycount"), L"1");
  EXPECT_EQ(General(L"last_hardware_tick"), L"1700000000");

  // At 2591999 seconds, one second short of 30 days, the report is not due, and a Start posts
  // nothing more.
  now = kStart + 2591999;
  EXPECT_FALSE(report.CanReport(WorkDir()));
  report.Start(texts, WorkDir());
  report.Wait();
  EXPECT_EQ(Posts(), 1u);

  // At exactly 2592000 seconds the report is due again; the new tick is 1700000000 + 2592000 =
  // 1702592000.
  now = kStart + 2592000;
  testing::internal::CaptureStdout();
  report.Start(texts, WorkDir());
  report.Wait();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Posts(), 2u);
  EXPECT_EQ(General(L"last_hardware_tick"), L"1702592000");
}

// The throttle moves on the reply body alone. A code of 0 under status 500 still counts, while a
// connection closed with no reply leaves the file untouched.
TEST_F(HardwareReportTest, OnlyAnAcknowledgementMovesTheThrottle) {
  struct Case {
    const char* name;
    std::string reply;
    bool stored;
  };
  const Case cases[] = {
      {"code 0", Answer(R"({"code":0})"), true},
      {"an object without a code", Answer("{}"), true},
      {"the HTTP status does not count", Answer(R"({"code":0})", 500), true},
      {"code 1", Answer(R"({"code":1})"), false},
      {"an array", Answer("[]"), false},
      {"not JSON", Answer("busy"), false},
      {"no reply at all", R"({"action":"close"})", false},
  };
  for (const Case& c : cases) {
    // Each case starts without the throttle file, so the report is due and posts exactly once.
    std::remove(world.Path("work/hardConfig.ini").c_str());
    // Assigning the new process releases the previous case's process.
    StartServices({c.reply});
    HardwareReport report(Options());
    testing::internal::CaptureStdout();
    report.Start(texts, WorkDir());
    report.Wait();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Posts(), 1u) << c.name;
    // Without an acknowledgement the key stays absent and reads as empty, and CanReport stays
    // true.
    EXPECT_EQ(General(L"hardware_trycount"), c.stored ? L"1" : L"") << c.name;
    EXPECT_EQ(report.CanReport(WorkDir()), !c.stored) << c.name;
  }
}

TEST_F(HardwareReportTest, TwoStartsBeforeTheAcknowledgementBothPost) {
  // The reply comes 300 ms late, so the second Start runs before the first post is acknowledged.
  // Nothing blocks it, and both runs post.
  StartServices({R"({"delayMs":300,"body":"{\"code\":0}"})"});
  HardwareReport report(Options());
  testing::internal::CaptureStdout();
  report.Start(texts, WorkDir());
  report.Start(texts, WorkDir());
  report.Wait();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Posts(), 2u);
  EXPECT_FALSE(report.CanReport(WorkDir()));
}

// The report is destroyed while its post still waits 200 ms for the reply. The try count shows
// that destruction waited for the run to record the acknowledgement.
TEST_F(HardwareReportTest, TheOwnerWaitsForItsRunWhenItGoes) {
  StartServices({R"({"delayMs":200,"body":"{\"code\":0}"})"});
  testing::internal::CaptureStdout();
  {
    HardwareReport report(Options());
    report.Start(texts, WorkDir());
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Posts(), 1u);
  EXPECT_EQ(General(L"hardware_trycount"), L"1");  // the run had finished
}

}  // namespace
