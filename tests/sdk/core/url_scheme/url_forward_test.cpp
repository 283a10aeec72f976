// The forward from the process the URL scheme starts to the one that opened the sign-in page.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "fixtures/url_forward.h"

namespace PelmorSDKPC {
namespace {

// Forwards each argument in turn; exits with the number of links not taken.
KIT_CHILD_MODE(forward_links) {
  // Counts refusals, so exit code 0 means every link was taken and 1 means exactly one was
  // refused.
  int refused = 0;
  // Each link is forwarded separately and in argument order; a false return from forward counts as
  // one refused link.
  for (const std::string& url : args) refused += PLSDKUrlForward::forward(url) ? 0 : 1;
  return refused;
}

TEST(UrlForward, LinksFromAnotherProcessArriveWholeAndInOrder) {
  kit::TempWorld world;
  std::mutex mutex;
  std::vector<std::string> received;
  // The listener's callback may run on another thread, so received is guarded by the mutex both
  // here and wherever the test reads it.
  PLSDKUrlForward listener([&](const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex);
    received.push_back(url);
  });
  ASSERT_TRUE(listener.listening());
  // The second link carries quotes, a space, a percent-encoded NUL and a non-ASCII character, so
  // the equality check below shows the text is neither re-encoded nor cut short.
  const std::vector<std::string> links = {"com.pelmor.launcher://login?type=login&code=a&nonce=b",
                                          "com.pelmor.launcher://payment?order=\"1 2\"&x=%00é"};
  kit::ChildProcess child = kit::ChildProcess::StartMode("forward_links", links);
  EXPECT_EQ(child.Wait(), 0);
  // The child having exited does not mean the callback has run yet, so the test polls until both
  // links have come.
  ASSERT_TRUE(kit::WaitUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return received.size() == links.size();
  }));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(received, links);
}

TEST(UrlForward, WithoutAListeningProcessTheLinkIsNotTaken) {
  kit::TempWorld world;
  // No listener exists in this process, so the single link is refused and the child exits with 1.
  kit::ChildProcess child = kit::ChildProcess::StartMode("forward_links", {"com.pelmor.launcher://login"});
  EXPECT_EQ(child.Wait(), 1);
}

TEST(UrlForward, NoLinkIsHandledAfterTheListenerIsGone) {
  kit::TempWorld world;
  {
    // The listener is destroyed at the end of this block; the child's exit code of 1 shows that
    // forward no longer reaches it.
    PLSDKUrlForward listener([](const std::string&) {});
  }
  kit::ChildProcess child = kit::ChildProcess::StartMode("forward_links", {"com.pelmor.launcher://login"});
  EXPECT_EQ(child.Wait(), 1);
}

}  // namespace
}  // namespace PelmorSDKPC
