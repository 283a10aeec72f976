// A request whose owner asks it to stop ends as a failed transfer while the peer still says
// nothing, instead of waiting for the peer or the time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "sdk/base/http/plsdk_http_client.h"

namespace {

using PelmorSDKPC::PLSDKHttpClient;
using PelmorSDKPC::PLSDKHttpResponse;
using PelmorSDKPC::PLSDKRequestOptions;

TEST(PLSDKHttpClientAbort, AStalledRequestEndsOnceItsOwnerAsks) {
  struct Case {
    const char* name;
    const char* method;
  };
  const Case cases[] = {{"post", "POST"}, {"get", "GET"}};
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ServicesProcess services(world.root(), std::string(R"({"routes": [{"method": ")") + c.method +
                                                    R"(", "path": "/slow", "replies": [{"action": "stall"}]}]})");
    std::atomic<bool> stop{false};
    PLSDKRequestOptions options;
    options.abortRequested = [&stop] { return stop.load(); };
    PLSDKHttpClient client;
    std::future<PLSDKHttpResponse> response = std::async(std::launch::async, [&] {
      return std::string(c.method) == "POST"
                 ? client.post(services.url("/slow"), {}, "{}", "application/json", {}, options)
                 : client.get(services.url("/slow"), {}, {}, options);
    });
    ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 1; }));
    EXPECT_EQ(response.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the stalled request waits while nobody asks it to stop";
    stop = true;
    // Far below the 30 s time-out the request would otherwise wait for.
    ASSERT_EQ(response.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const PLSDKHttpResponse result = response.get();
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_FALSE(result.error.empty());
  }
}

}  // namespace
