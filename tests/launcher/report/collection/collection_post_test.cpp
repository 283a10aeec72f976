/*
 * Checks that PostToCollection, against a service that trickles its reply, ends with kHttpTimedOut
 * at the total bound, leaves the reply untouched and posts only once.
 */
#include "report/collection/collection_post.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "collection/trickling_service.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

TEST(PostToCollection, ATricklingServiceHoldsAPostOnlyForItsTotalBound) {
  report_test::TricklingService service;
  PostBounds bounds;
  bounds.stallSeconds = 1;
  bounds.total = std::chrono::milliseconds(1500);
  std::string reply = "untouched";
  EXPECT_EQ(PostToCollection(service.url(), "[]", reply, bounds), kHttpTimedOut);
  // A timed-out post does not write the reply.
  EXPECT_EQ(reply, "untouched");
  EXPECT_EQ(service.Posts(), 1u);
}

}  // namespace
}  // namespace GAMELAUNCHER
