// The tracking posts: the bytes of each body, what goes over the wire, how replies become
// results, and what the log shows of them.
#include "sdk/tracking/service/plsdk_mini_appsflyer_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../base/log_capture.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"
#include "tracking_service.h"

namespace {

using Json = nlohmann::json;
using PelmorSDKPC::PLSDKMiniAppsflyerInappContext;
using PelmorSDKPC::PLSDKMiniAppsflyerRequestContext;
using PelmorSDKPC::PLSDKMiniAppsflyerSendResult;
using PelmorSDKPC::PLSDKMiniAppsflyerService;
using tracking_test::TrackingReplies;
using tracking_test::TrackingService;

// Every field is filled in so that the expected bodies below can be spelled out in full.
// deviceIdType is left as built, and the bodies show it as "custom".
PLSDKMiniAppsflyerRequestContext FullContext() {
  PLSDKMiniAppsflyerRequestContext context;
  context.appId = tracking_test::kAppId;
  context.timestampMs = 1700000000123;
  context.requestId = "r-1";
  context.ip = "192.168.1.5";
  context.userAgent = "PelmorSDKPC/1.0 (AppsFlyer-S2S; id1234567)";
  context.osVersion = "Windows 10.0.19045";
  context.deviceModel = "Pelmor Box";
  context.appVersion = "2.1.0.7";
  context.deviceIdValue = "dev-1";
  return context;
}

TEST(PLSDKMiniAppsflyerService, BodiesHoldTheirMembersInKeyOrder) {
  // The members every body shares, already in key order. app_version and customer_user_id sort
  // before device_ids, so the cases put them in front of this text. osVersion "Windows 10.0.19045"
  // shows up as device_os_version "10.0.19045", without the "Windows " prefix.
  const std::string common =
      R"("device_ids":[{"type":"custom","value":"dev-1"}],"device_model":"Pelmor Box","device_os_version":"10.0.19045",)"
      R"("ip":"192.168.1.5","limit_ad_tracking":false,"request_id":"r-1","timestamp":1700000000123,)"
      R"x("user_agent":"PelmorSDKPC/1.0 (AppsFlyer-S2S; id1234567)")x";
  struct Case {
    const char* name;
    PLSDKMiniAppsflyerRequestContext context;
    std::string body;
  };
  std::vector<Case> cases = {
      {"a session without a customer", FullContext(), R"({"app_version":"2.1.0.7",)" + common + "}"},
  };
  // Built outside the list because customerUserId has to be set on the context after FullContext
  // returns it.
  Case customer{"with a customer", FullContext(),
                R"({"app_version":"2.1.0.7","customer_user_id":"u-9",)" + common + "}"};
  customer.context.customerUserId = "u-9";
  cases.push_back(customer);
  Case bare{"facts missing", FullContext(),
            R"({"device_ids":[{"type":"custom","value":"dev-1"}],"ip":"0.0.0.0","limit_ad_tracking":false,)"
            R"("timestamp":1700000000123})"};
  // Empty texts drop their members from the body instead of appearing as "". An osVersion of just
  // "Windows" leaves no version, so device_os_version goes too. An emptied deviceIdType still
  // yields "custom", and limit_ad_tracking stays in every body.
  bare.context.appVersion = bare.context.deviceModel = bare.context.requestId = bare.context.userAgent = "";
  bare.context.osVersion = "Windows";
  bare.context.ip = "0.0.0.0";
  bare.context.deviceIdType = "";
  cases.push_back(bare);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PLSDKMiniAppsflyerService::serializeCommonBody(c.context), c.body);
  }
}

TEST(PLSDKMiniAppsflyerService, InappBodiesAddTheEventAndItsParameters) {
  struct Case {
    const char* name;
    Json value;
    // A parameter value that is not an object leaves event_value out entirely. A lone 0xFF byte,
    // which is not valid UTF-8, comes out as U+FFFD, whose UTF-8 bytes are EF BF BD.
    std::string members;  // between event_name and ip
  };
  const std::vector<Case> cases = {
      {"no parameters", Json::object(), R"("event_value":{},)"},
      {"parameters in key order", Json{{"b", 1}, {"a", "x"}}, R"("event_value":{"a":"x","b":1},)"},
      {"parameters that are not an object", Json::array({1}), ""},
      {"text that is not UTF-8", Json{{"a", "\xFF"}}, "\"event_value\":{\"a\":\"\xEF\xBF\xBD\"},"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLSDKMiniAppsflyerInappContext context;
    context.request = FullContext();
    context.eventName = "buy";
    context.eventValue = c.value;
    const std::string body = PLSDKMiniAppsflyerService::serializeInappBody(context);
    // The body is searched for a fragment rather than matched whole. The fragment pins event_name
    // and event_value between device_os_version and ip, which is their place in key order.
    EXPECT_NE(body.find(R"("device_os_version":"10.0.19045","event_name":"buy",)" + c.members + R"("ip":)"),
              std::string::npos)
        << body;
  }
}

TEST(PLSDKMiniAppsflyerService, AContextCarriesAFreshIdAndTimeAndTheGivenValues) {
  // Two contexts are built back to back from the same values. Only the request id has to differ.
  // The timestamps may be equal when both fall in the same millisecond, hence EXPECT_LE.
  const PLSDKMiniAppsflyerRequestContext first =
      PLSDKMiniAppsflyerService::buildRequestContext("id1", "nativepc", "dev-1", "u-1");
  const PLSDKMiniAppsflyerRequestContext second =
      PLSDKMiniAppsflyerService::buildRequestContext("id1", "nativepc", "dev-1", "u-1");
  EXPECT_NE(first.requestId, second.requestId);
  EXPECT_LE(first.timestampMs, second.timestampMs);
  // The appId given is placed inside the user agent, as "id1" is here.
  EXPECT_EQ(first.userAgent, "PelmorSDKPC/1.0 (AppsFlyer-S2S; id1)");
  EXPECT_EQ(first.deviceIdType, "custom");
  EXPECT_EQ(first.deviceIdValue, "dev-1");
  EXPECT_EQ(first.customerUserId, "u-1");
  EXPECT_FALSE(first.limitAdTracking);
  EXPECT_FALSE(first.ip.empty());
}

TEST(PLSDKMiniAppsflyerService, EachKindIsOneSignedPostToItsPath) {
  kit::TempWorld world;
  TrackingService service(world);
  PLSDKMiniAppsflyerService posts;
  // Each send returns its result before the next one starts. The recorded requests therefore come
  // in call order, matching the paths listed below.
  const PLSDKMiniAppsflyerRequestContext context = FullContext();
  PLSDKMiniAppsflyerInappContext inapp;
  inapp.request = context;
  inapp.eventName = "buy";
  EXPECT_TRUE(posts.sendFirstOpen(tracking_test::kDevKey, context).ok);
  EXPECT_TRUE(posts.sendSession(tracking_test::kDevKey, context).ok);
  EXPECT_TRUE(posts.sendInapp(tracking_test::kDevKey, inapp).ok);
  const std::vector<kit::ServicesRequest> requests = service.process().requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::vector<std::string> paths = {"/v1.0/s2s/first_open/app/nativepc/id1234567",
                                          "/v1.0/s2s/session/app/nativepc/id1234567",
                                          "/v1.0/s2s/inapp/app/nativepc/id1234567"};
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(requests[i].path, paths[i]);
    EXPECT_EQ(requests[i].header("accept"), "application/json");
    EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[i].header("User-Agent"), "pelmor-sdk-pc/1.0");
    // The signature is the HMAC-SHA256 hex of the exact body bytes received, keyed with the dev
    // key. Any change to the body after signing would fail this check.
    EXPECT_EQ(requests[i].header("authorization"),
              PelmorSDKPC::PLSDKMiniAppsflyerUtils::hmacSha256Hex(tracking_test::kDevKey, requests[i].body));
  }
  // The first_open body is not compared here; the session and inapp bodies must equal what the
  // serializers produce.
  EXPECT_EQ(requests[1].body, PLSDKMiniAppsflyerService::serializeCommonBody(context));
  EXPECT_EQ(requests[2].body, PLSDKMiniAppsflyerService::serializeInappBody(inapp));
}

TEST(PLSDKMiniAppsflyerService, OnlyAnAcceptedPostIsOk) {
  struct Case {
    const char* name;
    std::string replies;
    bool ok;
    long status;
    bool transferError;
  };
  // Only 202 makes a post ok, so a 200 does not. A connection closed with no reply gives status 0
  // and a non-empty curlError.
  const std::vector<Case> cases = {
      {"accepted with any body", R"([{"status": 202, "body": "whatever"}])", true, 202, false},
      {"OK", R"([{"status": 200}])", false, 200, false},
      {"unavailable", R"([{"status": 503}])", false, 503, false},
      {"closed without a reply", R"([{"action": "close"}])", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    TrackingReplies replies;
    replies.session = c.replies;
    TrackingService service(world, replies);
    const PLSDKMiniAppsflyerSendResult result =
        PLSDKMiniAppsflyerService().sendSession(tracking_test::kDevKey, FullContext());
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.httpStatus, c.status);
    EXPECT_EQ(!result.curlError.empty(), c.transferError);
    // The summary text is rebuilt from the case. For example, "unavailable" gives "ok=false
    // http=503", and err= is appended only when there was a transfer error.
    const std::string expected = std::string("ok=") + (c.ok ? "true" : "false") + " http=" + std::to_string(c.status) +
                                 (c.transferError ? " err=" + result.curlError : "");
    EXPECT_EQ(result.summary(), expected);
  }
}

// The body is logged as sent; the signature, a credential for that body, only masked; long
// replies cut except first_open's.
TEST(PLSDKMiniAppsflyerService, TheLogShowsTheBodyButNeitherKeyNorSignature) {
  kit::TempWorld world;
  // A 5000-byte reply is longer than the 1024 bytes the log keeps for a session reply. For the
  // session it is cut to 1024 bytes followed by "...(truncated)", while first_open's reply is
  // logged in full.
  const std::string longReply(5000, 'r');
  TrackingReplies replies;
  replies.firstOpen = replies.session = R"([{"status": 202, "body": ")" + longReply + R"("}])";
  TrackingService service(world, replies);
  PelmorSDKPC::LogCapture log;
  PLSDKMiniAppsflyerService posts;
  ASSERT_TRUE(posts.sendSession(tracking_test::kDevKey, FullContext()).ok);
  ASSERT_TRUE(posts.sendFirstOpen(tracking_test::kDevKey, FullContext()).ok);
  const std::vector<kit::ServicesRequest> requests = service.process().requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(log.contains("POST session raw_body_exact: " + requests[0].body));
  EXPECT_TRUE(log.contains("resp_body='" + longReply.substr(0, 1024) + "...(truncated)'"));
  EXPECT_TRUE(log.contains("POST first_open done: ok=true http=202 resp_body='" + longReply + "'"));
  // The authorization header is named in the log, but its value must not appear there. Neither the
  // signature nor the dev key it was made with may show up anywhere in the captured lines.
  EXPECT_TRUE(
      log.contains("POST session headers: accept=application/json content-type=application/json "
                   "authorization="));
  EXPECT_FALSE(log.contains(requests[0].header("authorization")));
  EXPECT_FALSE(log.contains(tracking_test::kDevKey));
}

}  // namespace
