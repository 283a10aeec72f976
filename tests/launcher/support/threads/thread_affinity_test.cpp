// The thread check: the owner's calls pass, another thread's stop the process naming the class,
// the function and both threads; an unbound object belongs to its first user, a copy to the
// thread that made it; an object used one thread at a time passes from hand to hand, and a call
// while another thread is inside stops the process. IsBoundThread, which decides where work runs,
// answers alike with and without the checks (unchecked/ builds this file without them).
#include "support/threads/thread_affinity.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace GAMELAUNCHER {
namespace {

constexpr const char* kWrongThread =
    "thread check failed: Cabinet::Open called on thread [0-9]+; it belongs to thread [0-9]+";

void OnAnotherThread(const std::function<void()>& call) { std::thread(call).join(); }

class ThreadAffinityDeath : public testing::Test {
 protected:
  // The dying child starts threads of its own: it runs the test again from the start rather than
  // forking a process that holds threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ThreadAffinityDeath, TheOwnerPassesAnotherThreadStops) {
  const ThreadAffinity owned;
  owned.Check("Cabinet", "Open");
  EXPECT_TRUE(owned.IsBoundThread());
  OnAnotherThread([&] { EXPECT_FALSE(owned.IsBoundThread()); });
  EXPECT_DEATH(OnAnotherThread([&] { owned.Check("Cabinet", "Open"); }), kWrongThread);
}

TEST_F(ThreadAffinityDeath, AnUnboundObjectBelongsToItsFirstUser) {
  const ThreadAffinity handedOver(ThreadAffinity::kBindOnFirstUse);
  EXPECT_TRUE(handedOver.IsBoundThread());
  EXPECT_DEATH(
      {
        OnAnotherThread([&] { handedOver.Check("Cabinet", "Open"); });
        handedOver.Check("Cabinet", "Open");
      },
      kWrongThread);
  handedOver.Check("Cabinet", "Open");
}

TEST_F(ThreadAffinityDeath, ACopyBelongsToTheThreadThatMadeIt) {
  const ThreadAffinity original;
  OnAnotherThread([&] {
    const ThreadAffinity copy(original);
    copy.Check("Cabinet", "Open");
    EXPECT_FALSE(original.IsBoundThread());
  });
}

TEST_F(ThreadAffinityDeath, OneThreadAtATimePassesFromHandToHand) {
  const ThreadAffinity shared(ThreadAffinity::kBindOnFirstUse);
  OnAnotherThread([&] {
    const ThreadAffinity::Use use = shared.Enter("Cabinet", "Open");
    const ThreadAffinity::Use nested = shared.Enter("Cabinet", "Open");
  });
  { const ThreadAffinity::Use use = shared.Enter("Cabinet", "Open"); }
  OnAnotherThread([&] { const ThreadAffinity::Use use = shared.Enter("Cabinet", "Open"); });
}

TEST_F(ThreadAffinityDeath, ACallWhileAnotherThreadIsInsideStops) {
  EXPECT_DEATH(
      {
        const ThreadAffinity shared(ThreadAffinity::kBindOnFirstUse);
        std::promise<void> inside;
        std::promise<void> never;
        std::thread holder([&] {
          const ThreadAffinity::Use use = shared.Enter("Cabinet", "Open");
          inside.set_value();
          never.get_future().wait();
        });
        inside.get_future().wait();
        shared.Check("Cabinet", "Open");
      },
      kWrongThread);
}

TEST(ThreadAffinity, WhereWorkRunsIsDecidedAlikeWithAndWithoutTheChecks) {
  const ThreadAffinity made;
  const ThreadAffinity handedOver(ThreadAffinity::kBindOnFirstUse);
  const ThreadAffinity shared(ThreadAffinity::kBindOnFirstUse);
  DV_CHECK_THREAD(made, "Cabinet");
  DV_CHECK_THREAD(handedOver, "Cabinet");
  DV_CHECK_ONE_THREAD(shared, "Cabinet");
  OnAnotherThread([&] {
    EXPECT_FALSE(made.IsBoundThread());
    EXPECT_TRUE(handedOver.IsBoundThread());
    EXPECT_TRUE(shared.IsBoundThread());
  });
  EXPECT_TRUE(made.IsBoundThread());
  EXPECT_TRUE(handedOver.IsBoundThread());
}

TEST_F(ThreadAffinityDeath, TheMacroChecksOnlyInCheckedBuilds) {
  const ThreadAffinity owned;
  DV_CHECK_THREAD(owned, "Cabinet");
#ifdef DV_THREAD_CHECKS
  EXPECT_DEATH(OnAnotherThread([&] { DV_CHECK_THREAD(owned, "Cabinet"); }),
               "thread check failed: Cabinet::operator\\(\\) called on thread");
#else
  OnAnotherThread([&] { DV_CHECK_THREAD(owned, "Cabinet"); });
#endif
}

}  // namespace
}  // namespace GAMELAUNCHER
