// The hardware record: its keys, their order and forms, and the keys that depend on the machine.
#include "report/hardware/hardware_record.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <sstream>

namespace {

using namespace GAMELAUNCHER;

// Only cbSize and rcMonitor are filled in. With the origin at 0,0, the right and bottom of the
// rectangle are the width and height, which the record shows as "2560*1440".
MONITORINFO Monitor(LONG width, LONG height) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  info.rcMonitor = RECT{0, 0, width, height};
  return info;
}

// The device id holds a space and a slash, so its percent-encoding shows in client_id as
// "dev%20id%2F1".
ReportContext Texts() {
  ReportContext texts;
  texts.deviceId = "dev id/1";
  texts.gameId = "408";
  texts.opId = "3281";
  texts.collectUrl = "http://127.0.0.1:9/collect";
  texts.launcherVersion = "1.2.5.1003";
  return texts;
}

// The desktop has two video controllers and two monitors, so the tests can tell values taken from
// the first entry apart from the counts of entries.
HardwareFacts DesktopFacts() {
  HardwareFacts facts;
  HardwareInfo& hardware = facts.hardware;
  hardware.manufacturer = L"Micro-Star International Co., Ltd.";
  hardware.model = L"MS-7C02";
  hardware.systemType = 1;
  hardware.touchDevice = true;
  hardware.os.caption = L"Microsoft Windows 10 Pro";
  hardware.os.version = L"10.0.19045";
  // The first controller's adapter RAM, 4293918720 bytes, is exactly 4095 MiB, the "vram" of the
  // expected body. The second controller has neither a name nor memory and only adds to
  // video_card_count.
  hardware.videoControllers = {{L"NVIDIA GeForce RTX 3060", L"PCI\\VEN_10DE", 4293918720u}, {L"Second", L"", 0}};
  hardware.monitors = {Monitor(2560, 1440), Monitor(1920, 1080)};
  // The size is in whole GiB: 476 becomes "487424MB" in total_hard_disk, since 476 * 1024 =
  // 487424. freeDiskMb goes out unchanged as "123456MB".
  hardware.totalDiskGb = 476;
  hardware.freeDiskMb = 123456;
  hardware.totalMemoryGb = 16;
  ProcessorInfo processor;
  processor.name = L"AMD Ryzen 7 5800X 8-Core Processor";
  processor.manufacturer = L"AuthenticAMD";
  processor.cores = 8;
  processor.logicalProcessors = 16;
  processor.threads = 16;
  // The clock goes out with two decimals and an upper-case unit, as "3.80GHZ".
  processor.clockGhz = 3.8;
  hardware.processors = {processor};
  facts.languageCode = L"zh_CN";
  facts.directXVersion = L"4.09.00.0904";
  facts.browserFile = L"chrome.exe";
  facts.browserVersion = L"120.0.6099.130";
  return facts;
}

// Parses a built body and returns its only record. If the parse fails, or the top level is not a
// one-element array, the test fails with the errors or the body, but the function still goes on to
// return.
Json::Value Record(const std::string& body) {
  Json::Value root;
  std::istringstream in(body);
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
  EXPECT_TRUE(root.isArray() && root.size() == 1u) << body;
  return root[0];
}

TEST(HardwareRecord, TheWholeBody) {
  // The keys come out in alphabetical order in one compact array, followed by a newline. client_id
  // and manufacturer are percent-encoded, while cpu_brand, dx_ver and the versions are not.
  // display_resolution and video_card come from the first monitor and the first controller, while
  // monitor_count and video_card_count are the list sizes. os_ver joins the caption and the
  // version with an underscore. touch_input is 1 for a touch device, and a systemType of 1 gives
  // "Desktop".
  EXPECT_EQ(BuildHardwareBody(DesktopFacts(), Texts()),
            "[{\"account\":\"\",\"browser_ver\":\"120.0.6099.130\",\"business_id\":\"2\","
            "\"client_id\":\"dev%20id%2F1\",\"clock_speed\":\"3.80GHZ\","
            "\"cpu_brand\":\"AMD Ryzen 7 5800X 8-Core Processor\",\"cpu_vendor\":\"AuthenticAMD\","
            "\"default_browser\":\"chrome.exe\",\"display_resolution\":\"2560*1440\",\"dx_ver\":\"4.09.00.0904\","
            "\"free_hard_disk\":\"123456MB\",\"game_id\":\"408\",\"ie_ver\":\"\",\"language\":\"zh_CN\","
            "\"manufacturer\":\"Micro-Star%20International%20Co.%2C%20Ltd.\",\"model\":\"MS-7C02\","
            "\"monitor_count\":2,\"op_id\":\"3281\",\"os_ver\":\"Microsoft Windows 10 Pro_10.0.19045\","
            "\"pc_type\":\"Desktop\",\"processor_logical\":16,\"processor_physical\":8,\"ram\":\"16GB\","
            "\"tag\":\"micro_client_hardware_info\",\"total_hard_disk\":\"487424MB\",\"touch_input\":1,"
            "\"version\":\"1.2.5.1003\",\"video_card\":\"NVIDIA GeForce RTX 3060\",\"video_card_count\":2,"
            "\"vram\":\"4095M\"}]\n");
}

TEST(HardwareRecord, MembersThatDependOnTheMachine) {
  // Each case changes the desktop facts or the texts in one way and names the single key it
  // checks.
  struct Case {
    const char* name;
    void (*change)(HardwareFacts& facts, ReportContext& texts);
    const char* key;
    Json::Value expected;  // null: the key is absent
  };
  // The cases cover the pc_type mapping (2 gives Notebook, 4 Desktop, 0 unknown). They cover keys
  // that vanish when a list is empty while their counts drop to 0, and which texts are
  // percent-encoded. The vram case traces 2 GiB plus 12345 bytes to "2048M", so leftover bytes are
  // dropped, not rounded up. An empty OsInfo leaves only the underscore, "_".
  const Case cases[] = {
      {"a mobile system is a notebook", [](HardwareFacts& f, ReportContext&) { f.hardware.systemType = 2; }, "pc_type",
       "Notebook"},
      {"an unspecified system", [](HardwareFacts& f, ReportContext&) { f.hardware.systemType = 0; }, "pc_type",
       "unknown"},
      {"a server is a desktop", [](HardwareFacts& f, ReportContext&) { f.hardware.systemType = 4; }, "pc_type",
       "Desktop"},
      {"no touch", [](HardwareFacts& f, ReportContext&) { f.hardware.touchDevice = false; }, "touch_input", 0},
      {"no processor: no processor keys", [](HardwareFacts& f, ReportContext&) { f.hardware.processors.clear(); },
       "clock_speed", Json::Value()},
      {"no processor: no brand", [](HardwareFacts& f, ReportContext&) { f.hardware.processors.clear(); }, "cpu_brand",
       Json::Value()},
      {"no processor: no logical count", [](HardwareFacts& f, ReportContext&) { f.hardware.processors.clear(); },
       "processor_logical", Json::Value()},
      {"no video controller: no card", [](HardwareFacts& f, ReportContext&) { f.hardware.videoControllers.clear(); },
       "video_card", Json::Value()},
      {"no video controller: no memory", [](HardwareFacts& f, ReportContext&) { f.hardware.videoControllers.clear(); },
       "vram", Json::Value()},
      {"no video controller: a count of 0",
       [](HardwareFacts& f, ReportContext&) { f.hardware.videoControllers.clear(); }, "video_card_count", 0},
      {"no monitor: no resolution", [](HardwareFacts& f, ReportContext&) { f.hardware.monitors.clear(); },
       "display_resolution", Json::Value()},
      {"no monitor: a count of 0", [](HardwareFacts& f, ReportContext&) { f.hardware.monitors.clear(); },
       "monitor_count", 0},
      {"video memory in whole MiB",
       [](HardwareFacts& f, ReportContext&) { f.hardware.videoControllers[0].adapterRamBytes = (2u << 30) + 12345; },
       "vram", "2048M"},
      {"a clock of 3.6 GHz", [](HardwareFacts& f, ReportContext&) { f.hardware.processors[0].clockGhz = 3.6; },
       "clock_speed", "3.60GHZ"},
      {"the brand is not encoded",
       [](HardwareFacts& f, ReportContext&) { f.hardware.processors[0].name = L"Intel(R) Core(TM) i7 @ 3.20GHz"; },
       "cpu_brand", "Intel(R) Core(TM) i7 @ 3.20GHz"},
      {"the vendor is encoded",
       [](HardwareFacts& f, ReportContext&) { f.hardware.processors[0].manufacturer = L"Vendor & Co"; }, "cpu_vendor",
       "Vendor%20%26%20Co"},
      {"the version text as it is", [](HardwareFacts&, ReportContext& t) { t.launcherVersion = "1.2 beta/3"; },
       "version", "1.2 beta/3"},
      {"the account is encoded", [](HardwareFacts&, ReportContext& t) { t.spare = "a b"; }, "account", "a%20b"},
      {"non-ASCII texts in UTF-8", [](HardwareFacts& f, ReportContext&) { f.hardware.model = L"Ü"; }, "model",
       "%C3%9C"},
      {"one disk of 476 GiB", [](HardwareFacts& f, ReportContext&) { f.hardware.totalDiskGb = 476; }, "total_hard_disk",
       "487424MB"},
      {"no memory", [](HardwareFacts& f, ReportContext&) { f.hardware.totalMemoryGb = 0; }, "ram", "0GB"},
      {"no operating system facts", [](HardwareFacts& f, ReportContext&) { f.hardware.os = OsInfo(); }, "os_ver", "_"},
  };
  // Every case starts from fresh desktop facts and texts, so a change never carries over into the
  // next case.
  for (const Case& c : cases) {
    HardwareFacts facts = DesktopFacts();
    ReportContext texts = Texts();
    c.change(facts, texts);
    Json::Value record = Record(BuildHardwareBody(facts, texts));
    // Absence is checked with isMember, since record[c.key] on a missing key would also read as
    // null and could not tell the two apart.
    if (c.expected.isNull()) {
      EXPECT_FALSE(record.isMember(c.key)) << c.name;
    } else {
      EXPECT_EQ(record[c.key], c.expected) << c.name;
    }
  }
}

TEST(HardwareRecord, NonAsciiIsEscapedByTheWriter) {
  HardwareFacts facts = DesktopFacts();
  facts.hardware.processors[0].name = L"Core\u2122";
  std::string body = BuildHardwareBody(facts, Texts());
  // The raw body is searched rather than a parsed record, because parsing would turn the escape
  // back into the character.
  EXPECT_NE(body.find("\"cpu_brand\":\"Core\\u2122\""), std::string::npos) << body;
}

}  // namespace
