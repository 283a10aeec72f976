// The account calls against the services stand-in as a real process: the sign the service checks,
// the net-error reply, the order of handler and page, chained calls from a handler, and a stop
// that ends a call the server holds.
#include "channels/home/mobile_game/mobile_game_requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "mobile_game_page_answers.h"

namespace {

using GAMELAUNCHER::PageFormParams;
using GAMELAUNCHER::MobileGameRequest;
using GAMELAUNCHER::MobileGameRequests;

// The service checks routes in order. A login whose untimed form sign matches APPKEY gets
// "signed", and any other falls through to the unsigned route. /held never answers.
constexpr char kRequestsScript[] = R"({"routes": [
  {"method": "POST", "path": "/V4s/login", "formSign": {"key": "APPKEY", "timed": false},
   "replies": [{"body": "signed"}]},
  {"method": "POST", "path": "/V4s/login", "replies": [{"body": "unsigned"}]},
  {"method": "POST", "path": "/held", "replies": [{"action": "stall"}]}
]})";

MobileGameRequest SignedLogin(const std::string& base, const std::string& key, kit::MobileGamePageAnswers& page) {
  // info and sign start empty, and SignPageForm fills sign from the other fields and key. With a
  // null handler, the reply goes straight to the page.
  PageFormParams params{{"app_id", "A"}, {"username", "u"}, {"info", ""}, {"sign", ""}};
  GAMELAUNCHER::SignPageForm(params, key);
  return MobileGameRequest{base + "/V4s/login", params, true, nullptr, page.Reply()};
}

class MobileGameRequestsTest : public testing::Test {
 protected:
  // Each test gets a fresh folder and services process. services is declared after world, so it
  // starts inside world's root and stops before the folder goes.
  kit::TempWorld world;
  kit::ServicesProcess services{world.root(), kRequestsScript};
};

TEST_F(MobileGameRequestsTest, TheServiceTakesOnlyTheRightSign) {
  kit::MobileGamePageAnswers page;
  MobileGameRequests requests;
  ASSERT_TRUE(requests.Post(SignedLogin(services.url(), "APPKEY", page)));
  ASSERT_TRUE(requests.Post(SignedLogin(services.url(), "OTHER", page)));
  ASSERT_TRUE(page.WaitFor(2));
  // The expectation also requires replies to reach the page in the order the calls were posted.
  EXPECT_EQ(page.Taken(), (std::vector<std::string>{"signed", "unsigned"}));
}

TEST_F(MobileGameRequestsTest, AnUnreachableServiceGivesExactlyTheNetErrorReply) {
  kit::MobileGamePageAnswers page;
  MobileGameRequests requests;
  ASSERT_TRUE(requests.Post(SignedLogin("http://127.0.0.1:1", "APPKEY", page)));
  ASSERT_TRUE(page.WaitFor(1));
  EXPECT_EQ(page.Taken()[0], R"({"status":1,"data":[],"desc":"net error!"})");
  // The exact 42 bytes rule out a trailing newline or any extra character around the reply.
  EXPECT_EQ(page.Taken()[0].size(), 42u);
}

TEST_F(MobileGameRequestsTest, TheHandlerSeesTheReplyBeforeThePageAndMayChainACall) {
  kit::MobileGamePageAnswers page;
  MobileGameRequests requests;
  MobileGameRequest first = SignedLogin(services.url(), "APPKEY", page);
  const std::string base = services.url();
  // The handler replaces the direct page reply. It answers the page itself and then posts a second
  // call from inside the handler. requests must outlive every call, and base is copied.
  first.handler = [&requests, &page, base](const std::string& reply, const GAMELAUNCHER::PageReply& pageReply) {
    pageReply("handler saw " + reply);
    requests.Post(SignedLogin(base, "OTHER", page));
  };
  ASSERT_TRUE(requests.Post(std::move(first)));
  ASSERT_TRUE(page.WaitFor(3));
  // "signed" still arrives after the handler's own answer, and the chained call's reply comes
  // last.
  EXPECT_EQ(page.Taken(), (std::vector<std::string>{"handler saw signed", "signed", "unsigned"}));
}

TEST_F(MobileGameRequestsTest, StopEndsAHeldCallAndDropsWhatWaits) {
  kit::MobileGamePageAnswers page;
  // The counter is shared, so the handler's copy stays valid for as long as the request holds it.
  auto handled = std::make_shared<std::atomic<int>>(0);
  {
    MobileGameRequests requests;
    MobileGameRequest held{services.url("/held"), {}, true, [handled](const std::string&, const GAMELAUNCHER::PageReply&) {
                             ++*handled;
                           }, page.Reply()};
    ASSERT_TRUE(requests.Post(held));
    ASSERT_TRUE(requests.Post(SignedLogin(services.url(), "APPKEY", page)));
    // One request means the held call reached the server while the login still waits behind it.
    ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 1; }));
    requests.Stop();
    // After Stop, Post refuses new calls.
    EXPECT_FALSE(requests.Post(SignedLogin(services.url(), "APPKEY", page)));
  }
  EXPECT_EQ(*handled, 0);
  EXPECT_TRUE(page.Taken().empty());
  // The waiting login was dropped unsent, so the server saw only the held call, and neither
  // handler nor page heard anything.
  EXPECT_EQ(services.requests().size(), 1u);
}

}  // namespace
