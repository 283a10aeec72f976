// The push window's icon fetch against a real services process: only http and https are fetched,
// the caller never waits on the server, and the owner's end cuts off a fetch the server holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/push/push_icon_fetcher.h"
#include "kit/plain_window.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// The message the fetcher posts to window when a fetch finishes; WaitForFetched reads the fetch
// number from its wParam.
constexpr UINT kFetched = WM_APP + 7;

struct UrlCase {
  const char* name;
  std::string url;
  bool fetchable;
};

TEST(PushIconUrl, OnlyHttpAndHttpsUpTo260Characters) {
  const std::string longPath(260 - std::string("http://h/").size(), 'a');
  const UrlCase cases[] = {
      {"http", "http://127.0.0.1/icon.png", true},
      {"https", "https://cdn.example/icon.png", true},
      {"scheme in capitals", "HTTPS://cdn.example/icon.png", true},
      {"260 characters", "http://h/" + longPath, true},
      {"261 characters", "http://h/" + longPath + "a", false},
      {"local file", "file:///etc/passwd", false},
      {"ftp", "ftp://127.0.0.1/icon.png", false},
      {"no scheme", "127.0.0.1/icon.png", false},
      {"scheme-like prefix", "httpx://127.0.0.1/icon.png", false},
      {"empty", "", false},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsFetchableIconUrl(c.url), c.fetchable);
  }
}

class PushIconFetcherTest : public testing::Test {
 protected:
  // The window receives the done messages, and icon is the file that every fetch in a test writes.
  PushIconFetcherTest()
      : window(kit::CreatePlainWindow(0, 0, 0, 100, 100)), icon(world.Path("temp/sg/iconTitle.png")) {}
  ~PushIconFetcherTest() override { DestroyWindow(window); }

  // The fetch number of the next done message, or 0 at the deadline.
  std::uint32_t WaitForFetched() {
    MSG msg{};
    std::uint32_t number = 0;
    kit::WaitUntil([&] {
      // Only kFetched messages for this window are removed. A number of 0 doubles as "nothing
      // yet", so a message carrying 0 would keep the wait going.
      if (PeekMessageW(&msg, window, kFetched, kFetched, PM_REMOVE)) number = static_cast<std::uint32_t>(msg.wParam);
      return number != 0;
    });
    return number;
  }

  kit::TempWorld world;
  HWND window;
  const std::string icon;
};

TEST_F(PushIconFetcherTest, ALocalFileUrlIsRefusedAndNothingIsRead) {
  const std::string secret = world.WriteFile("secret.png", "not for the game");
  PushIconFetcher fetcher(window, kFetched);
  // A refused URL gives fetch number 0, which IsLatest rejects, and no icon file appears.
  EXPECT_EQ(fetcher.Fetch("file://" + secret, Utf8ToWide(icon)), 0u);
  EXPECT_FALSE(fetcher.IsLatest(0));
  EXPECT_FALSE(fs::exists(icon));
}

TEST_F(PushIconFetcherTest, ASlowServerIsNotWaitedOnAndTheIconArrivesLater) {
  // The reply comes after 1500 ms, so a Fetch that returns before then shows that the caller was
  // not held.
  kit::ServicesProcess services(world.root(), R"({"routes": [{"method": "GET", "path": "/icon.png",
      "replies": [{"delayMs": 1500, "body": "PNGDATA"}]}]})");
  PushIconFetcher fetcher(window, kFetched);

  const std::uint32_t number = fetcher.Fetch(services.url("/icon.png"), Utf8ToWide(icon));
  ASSERT_NE(number, 0u);
  // Back before the server has answered: the icon is not there yet.
  EXPECT_FALSE(fs::exists(icon) && kit::ReadFile(icon) == "PNGDATA");

  // The done message carries the number Fetch returned, and that fetch is still the latest.
  EXPECT_EQ(WaitForFetched(), number);
  EXPECT_TRUE(fetcher.IsLatest(number));
  EXPECT_EQ(kit::ReadFile(icon), "PNGDATA");
}

TEST_F(PushIconFetcherTest, ANewerNoticeReplacesAFetchUnderWay) {
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/held.png", "replies": [{"action": "stall"}]},
      {"method": "GET", "path": "/next.png", "replies": [{"body": "NEXT"}]}]})");
  PushIconFetcher fetcher(window, kFetched);

  const std::uint32_t held = fetcher.Fetch(services.url("/held.png"), Utf8ToWide(icon));
  // The second fetch starts only once the server holds the first request, so the first is truly
  // under way when it is replaced.
  ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 1; }));
  const std::uint32_t next = fetcher.Fetch(services.url("/next.png"), Utf8ToWide(icon));

  // The done message carries only the newer fetch's number; the held fetch is no longer latest,
  // and the icon file holds the newer body.
  EXPECT_EQ(WaitForFetched(), next);
  EXPECT_FALSE(fetcher.IsLatest(held));
  EXPECT_EQ(kit::ReadFile(icon), "NEXT");
}

TEST_F(PushIconFetcherTest, TheOwnerEndsAFetchTheServerHoldsAndJoinsItsWorker) {
  kit::ServicesProcess services(world.root(), R"({"routes": [{"method": "GET", "path": "/held.png",
      "replies": [{"action": "stall"}]}]})");
  {
    // The fetcher goes out of scope while its request is stalled at the server.
    PushIconFetcher fetcher(window, kFetched);
    ASSERT_NE(fetcher.Fetch(services.url("/held.png"), Utf8ToWide(icon)), 0u);
    ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 1; }));
  }  // returns only once the worker has ended; the held request does not keep it
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, window, kFetched, kFetched, PM_REMOVE)) << "a cut-off fetch reports nothing";
}

}  // namespace
}  // namespace GAMELAUNCHER
