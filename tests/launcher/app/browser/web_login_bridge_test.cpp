// The local login page and the page windows over the browser host, against the real stand-in.
#include "core/app/browser/web_login_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_stand_ins.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

using browser_test::Installation;
using browser_test::LastLine;
using browser_test::Lines;
using browser_test::Placed;
using nlohmann::json;

TEST(WebLoginBridge, TheLoginPageIsAFileUrlBesideTheExecutableWithTheWebLocale) {
  kit::TempWorld world;
  Installation installation(world);
  BrowserHost host(installation.wideExeDir());
  struct Case {
    const char* name;
    std::wstring exeDir;
    std::string webLocale;
    std::wstring url;
  } cases[] = {
      {"web locale", L"/opt/game/", "zh-CN", L"file:///opt/game/res/html/login.html?lang=zh-CN"},
      {"language without a web locale", L"/opt/game/", "", L"file:///opt/game/res/html/login.html?lang="},
      {"folder beyond ASCII", L"/home/zoë/Spiele/", "en", L"file:///home/zoë/Spiele/res/html/login.html?lang=en"},
  };
  for (const Case& c : cases) {
    WebLoginBridge bridge(host, c.exeDir, [&] { return c.webLocale; });
    EXPECT_EQ(bridge.GetLoginPageUrl(), c.url) << c.name;
  }
}

// A bridge over a loaded host in a fresh installation.
struct LoadedBridge {
  LoadedBridge() : installation(world), host(installation.wideExeDir()) {
    installation.Place(Placed::HostLibrary, installation.hostLibrary());
    loaded = host.Load(nullptr, L"/cache", L"en", false);
  }
  json LastCall() const { return LastLine(installation.Record(installation.hostLibrary())); }

  kit::TempWorld world;
  Installation installation;
  BrowserHost host;
  bool loaded = false;
  std::string webLocale = "en-US";
  WebLoginBridge bridge{host, L"/opt/game/", [this] { return webLocale; }};
};

TEST(WebLoginBridge, ThePageAndItsWindowsOpenInTheHost) {
  LoadedBridge loaded;
  ASSERT_TRUE(loaded.loaded);
  WebLoginBridge& bridge = loaded.bridge;

  HWND page = bridge.OpenLoginPage([](const std::string&, const std::string&, PageReply) { return true; });
  EXPECT_NE(page, nullptr);
  EXPECT_EQ(loaded.LastCall(),
            (json{{"call", "OpenLoginPage"}, {"url", "file:///opt/game/res/html/login.html?lang=en-US"}}));
  EXPECT_EQ(bridge.GetBrowserWnd(), page);

  loaded.webLocale = "de-DE";
  bridge.ReloadLoginPage();
  EXPECT_EQ(loaded.LastCall(),
            (json{{"call", "Navigate"}, {"target", 1}, {"url", "file:///opt/game/res/html/login.html?lang=de-DE"}}));

  EXPECT_TRUE(bridge.OpenLoginPage(std::string("https://m.example/login?from=hall"), {}));
  EXPECT_EQ(loaded.LastCall(), (json{{"call", "OpenLoginPage"}, {"url", "https://m.example/login?from=hall"}}));

  EXPECT_TRUE(bridge.OpenWebWnd(L"https://m.example/news", 1000, 600));
  EXPECT_EQ(loaded.LastCall(),
            (json{{"call", "OpenWebWnd"}, {"url", "https://m.example/news"}, {"width", 1000}, {"height", 600}}));
  EXPECT_TRUE(bridge.OpenPayWnd(L"https://m.example/pay", 1024, 768));
  EXPECT_EQ(loaded.LastCall(),
            (json{{"call", "OpenPayWnd"}, {"url", "https://m.example/pay"}, {"width", 1024}, {"height", 768}}));
}

TEST(WebLoginBridge, WithoutTheHostsObjectNothingOpens) {
  kit::TempWorld world;
  Installation installation(world);
  BrowserHost host(installation.wideExeDir());
  WebLoginBridge bridge(host, L"/opt/game/", [] { return std::string("en"); });

  EXPECT_EQ(bridge.OpenLoginPage([](const std::string&, const std::string&, PageReply) { return true; }), nullptr);
  EXPECT_TRUE(bridge.OpenLoginPage(std::string("https://m.example/login"), {}));  // the caller is told yes
  EXPECT_FALSE(bridge.OpenWebWnd(L"https://m.example/news", 1000, 600));
  EXPECT_FALSE(bridge.OpenPayWnd(L"https://m.example/pay", 1024, 768));
  EXPECT_EQ(bridge.GetBrowserWnd(), nullptr);
  bridge.ReloadLoginPage();
}

}  // namespace
}  // namespace GAMELAUNCHER
