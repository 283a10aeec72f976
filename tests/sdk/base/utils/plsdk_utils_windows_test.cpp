/*
 * Tests the Windows device helpers against inputs taken from the environment: DMI files for the
 * model, an adapter list for the network, name and display variables, registry values under the
 * current user, a version-reporting child process, and a URL handler script for the browser. Each
 * test also checks the log lines a helper writes, including that the generic utilities log before
 * the Windows helper they delegate to.
 */
#include "sdk/base/utils/plsdk_utils_windows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "log_capture.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "windows.h"

namespace PelmorSDKPC {
namespace {

namespace fs = std::filesystem;

class DeviceUtilsTest : public testing::Test {
 protected:
  void SetUp() override { world_.SetEnv("DV_WIN32_DMI_ID", world_.Path("dmi")); }
  void writeDmi(const std::string& name, const std::string& content) { world_.WriteFile("dmi/" + name, content); }

  kit::TempWorld world_;
};

TEST_F(DeviceUtilsTest, ModelFromTheBiosValues) {
  struct Case {
    const char* name;
    const char* manufacturer;  // null: no DMI file
    const char* product;
    std::string model;
  };
  // Both values are trimmed of blanks, tabs and newlines and joined by one space; a value blank
  // after trimming counts as missing, and with neither the model is "Unknown Model".
  const Case cases[] = {
      {"both, trimmed and joined", " Dravon Systems \t\n", "DV-1000 Pro\n", "Dravon Systems DV-1000 Pro"},
      {"product only", nullptr, "DV-1000\n", "DV-1000"},
      {"manufacturer only", "Dravon\n", nullptr, "Dravon"},
      {"blank manufacturer", "   \n", "DV-1000\n", "DV-1000"},
      {"neither", nullptr, nullptr, "Unknown Model"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is cleared and made again for each case, so no file from an earlier case is read
    // by the next.
    fs::remove_all(world_.Path("dmi"));
    fs::create_directories(world_.Path("dmi"));
    if (c.manufacturer) writeDmi("sys_vendor", c.manufacturer);
    if (c.product) writeDmi("product_name", c.product);
    LogCapture log;
    EXPECT_EQ(PLSDKUtilsWindows::getDeviceModel(), c.model);
    EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtilsWindows] Device model (Windows): " + c.model));
    EXPECT_FALSE(log.contains("returning default")) << "a missing value is no failure";
  }
}

TEST_F(DeviceUtilsTest, ModelWithoutARegistryIsTheDefaultWithAWarning) {
  // The stand-in's root is a file: no registry can be opened.
  world_.SetEnv("DV_WIN32_ROOT", world_.WriteFile("not-a-folder", ""));
  LogCapture log;
  // With the registry unreachable the model falls back to "Unknown Model" and the log carries the
  // failing return code.
  EXPECT_EQ(PLSDKUtilsWindows::getDeviceModel(), "Unknown Model");
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtilsWindows] RegOpenKeyExA failed rc="));
}

TEST_F(DeviceUtilsTest, RegistryStringsByType) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\PelmorTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  auto setText = [&](const wchar_t* name, DWORD type, const std::wstring& text) {
    // The byte size includes the terminating wide null: (size + 1) * sizeof(wchar_t).
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  };
  setText(L"Padded", REG_SZ, L" \t Dravon \r\n");
  setText(L"Expandable", REG_EXPAND_SZ, L"%SystemRoot%\\x");
  setText(L"Empty", REG_SZ, L"");
  DWORD number = 7;
  ASSERT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  struct Case {
    const char* value;
    const char* text;
  };
  // A REG_SZ value comes back trimmed, a REG_EXPAND_SZ value unexpanded, and an empty string, a
  // REG_DWORD and a value that does not exist all give "".
  const Case cases[] = {
      {"Padded", "Dravon"}, {"Expandable", "%SystemRoot%\\x"}, {"Empty", ""}, {"Number", ""}, {"Missing", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKUtilsWindows::readRegistryString(key, c.value), c.text) << c.value;
  }
  RegCloseKey(key);
}

TEST_F(DeviceUtilsTest, NetworkByTheUpAdaptersWithAnAddress) {
  struct Case {
    const char* name;
    const char* adapters;
    const char* network;
  };
  // Each adapter is "name,type,state,mac,address" and adapters are separated by ";"; an up wifi
  // adapter wins over ethernet listed before it, a down one is passed over, and an adapter without
  // an address, a loopback or a tunnel never counts.
  const Case cases[] = {
      {"wifi before ethernet",
       "eth0,ethernet,up,02:00:00:00:00:01,192.168.1.5/24;wlan0,wifi,up,02:00:00:00:00:02,10.0.0.2", "wifi"},
      {"a wifi adapter that is down",
       "wlan0,wifi,down,02:00:00:00:00:02,10.0.0.2;eth0,ethernet,up,02:00:00:00:00:01,192.168.1.5", "ethernet"},
      {"mobile broadband", "wwan0,cellular,up,,10.64.0.9", "cellular"},
      {"no address, loopback, tunnel",
       "eth0,ethernet,up,02:00:00:00:00:01;lo,loopback,up,,127.0.0.1;tun0,tunnel,up,,10.8.0.1", "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.SetEnv("DV_WIN32_ADAPTERS", c.adapters);
    LogCapture log;
    EXPECT_EQ(PLSDKUtilsWindows::getDeviceNetwork(), c.network);
    EXPECT_TRUE(log.contains(std::string("[PLSDK] [PLSDKUtilsWindows] Device network (Windows): ") + c.network));
  }
  // An empty adapter list makes the sizing call fail; the result is "unknown" and the log shows
  // the return code with a zero buffer length.
  world_.SetEnv("DV_WIN32_ADAPTERS", "");
  LogCapture log;
  EXPECT_EQ(PLSDKUtilsWindows::getDeviceNetwork(), "unknown");
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtilsWindows] GetAdaptersAddresses sizing failed ret=232, outBufLen=0."));
}

TEST_F(DeviceUtilsTest, NameResolutionAndFolders) {
  world_.SetEnv("DV_WIN32_COMPUTER_NAME", "gamer-pc.home.lan");
  world_.SetEnv("DV_WIN32_DISPLAY", "2560x1440/40;1920x1080@2560,0");
  // The name is the first dot-separated label, upper-cased, and the resolution is the size of the
  // first ";"-separated display.
  EXPECT_EQ(PLSDKUtilsWindows::getDeviceName(), "GAMER-PC");
  EXPECT_EQ(PLSDKUtilsWindows::getDeviceResolution(), "2560x1440");

  const std::string dataDirectory = world_.root() + "/home/.config/PelmorSDK";
  EXPECT_EQ(PLSDKUtilsWindows::getSdkDataDirectory(), dataDirectory);
  EXPECT_TRUE(fs::is_directory(dataDirectory));

  EXPECT_EQ(PLSDKUtilsWindows::getExecutableDirectory(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(DeviceUtilsTest, HostWithoutAVersionResourceGetsTheDefault) {
  LogCapture log;
  // The test binary has no version resource, so the fallback "1.0.0" is returned with a warning.
  EXPECT_EQ(PLSDKUtilsWindows::getAppVersion(), "1.0.0");
  EXPECT_TRUE(
      log.contains("[PLSDK] [PLSDKUtilsWindows] Failed to retrieve app version on Windows, returning default."));
}

// The version is the host executable's, each part a 16-bit number without padding.
TEST_F(DeviceUtilsTest, VersionOfTheHostExecutable) {
  const std::string output = world_.Path("version.txt");
  // The child is handed the output path and writes there the version it read; 65535 in the last
  // part is the largest 16-bit value.
  kit::ChildProcess host = kit::ChildProcess::Start(SDK_VERSION_HOST, {output});
  ASSERT_EQ(host.Wait(), 0);
  EXPECT_EQ(kit::ReadFile(output), "10.0.19041.65535");
}

TEST_F(DeviceUtilsTest, FacadeLogsItsLineBeforeTheDelegate) {
  struct Case {
    const char* line;
    std::function<std::string()> call;
  };
  const Case cases[] = {
      {"Attempting to retrieve application version.", PLSDKUtils::getAppVersion},
      {"Retrieving device model.", PLSDKUtils::getDeviceModel},
      {"Retrieving device name.", PLSDKUtils::getDeviceName},
      {"Retrieving device network.", PLSDKUtils::getDeviceNetwork},
      {"Retrieving device resolution.", PLSDKUtils::getDeviceResolution},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogCapture log;
    c.call();
    std::vector<std::string> lines = log.lines();
    // The facade's line comes first, then the Windows helper's with the same text, then at least
    // one more.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("[PLSDK] [PLSDKUtils] ") + c.line);
    EXPECT_EQ(lines[1], std::string("[PLSDK] [PLSDKUtilsWindows] ") + c.line);
  }
  LogCapture log;
  // The OS needs no delegate: exactly two lines, both from the facade.
  EXPECT_EQ(PLSDKUtils::getDeviceOS(), "Windows");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"[PLSDK] [PLSDKUtils] Retrieving device OS.",
                                                   "[PLSDK] [PLSDKUtils] Device OS: Windows"}));
}

// The URL reaches the handler whole; the log shows it with its values masked.
TEST_F(DeviceUtilsTest, BrowserGetsTheWholeUrlAndTheLogAMaskedOne) {
  const std::string received = world_.Path("received-url");
  // The script writes to a ".tmp" file and renames it, so WaitForFile sees the received URL only
  // once it is complete.
  const std::string handler =
      world_.WriteFile("open-url.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + received + ".tmp\" && mv \"" + received +
                                          ".tmp\" \"" + received + "\"\n");
  ASSERT_EQ(chmod(handler.c_str(), 0700), 0);
  world_.SetEnv("DV_WIN32_URL_HANDLER", handler);
  const std::string url =
      "https://id.pelmor.com/login?reditectTo=caf%C3%A9 x&appkey=AppKeySecret99&nonce=0123456789abcdef";
  LogCapture log;
  PLSDKUtils::launchBrowser(url);
  ASSERT_TRUE(kit::WaitForFile(received));
  // The URL, with its raw blank and percent escapes, reaches the handler byte for byte.
  EXPECT_EQ(kit::ReadFile(received), url);
  EXPECT_FALSE(log.contains("AppKeySecret99"));
  EXPECT_FALSE(log.contains("0123456789abcdef"));
  // Masking works on the undecoded value: "caf%C3%A9 x" has eleven characters, so its first four
  // and last four frame "***".
  const std::string masked = "https://id.pelmor.com/login?reditectTo=caf%***A9 x&appkey=AppK***et99&nonce=0123***cdef";
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtils] Launching browser with URL: " + masked));
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtilsWindows] Launching browser with URL: " + masked));
}

}  // namespace
}  // namespace PelmorSDKPC
