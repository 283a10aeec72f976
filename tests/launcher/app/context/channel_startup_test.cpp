// The channel start-up against a real collection service: what each outcome leaves behind (error
// code, reports, crash capture, channel state), and what the crash capture and the monitor get.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "context/context_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> EventIds(const std::vector<CollectedEvent>& events) {
  std::vector<std::string> ids;
  for (const CollectedEvent& event : events) ids.push_back(event.id);
  return ids;
}

TEST(ChannelStartupTest, EachOutcomeLeavesItsCodeReportsAndChannelState) {
  struct Case {
    const char* name;
    bool initData;
    bool registered;  // op_id in the channel table
    bool channelInit;
    bool started;
    int code;                  // 0: left alone
    bool failureReported;      // 80002 posted before Init returned
    Strings reportedInTheEnd;  // once the reporter has posted its queue, sorted
    std::size_t crashCaptures;
    Strings channelCalls;
  };
  const std::vector<Case> cases = {
      {"no init.dat", false, true, true, false, 201, false, {}, 0, {}},
      {"op_id of no channel", true, false, true, false, 200, true, {"80002", "81002"}, 1, {}},
      {"the channel's Init fails", true, true, false, false, 200, true, {"80002", "81002"}, 1, {"state made", "Init"}},
      {"a known channel", true, true, true, true, 0, false, {"81002"}, 1, {"state made", "Init"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContextWorld place;
    if (c.initData) place.WriteInitData("9001");
    TestChannel channel;
    channel.initResult = c.channelInit;
    ChannelContext context(place.host, place.Parts());
    context.ChooseChannel({channel.Entry(c.registered ? "9001" : "9002")});

    int code = 0;
    EXPECT_EQ(context.Init(L"sguid-1", &code), c.started);

    EXPECT_EQ(code, c.code);
    // The start record may or may not have been posted by now; the failure report must have been.
    std::vector<CollectedEvent> failures;
    for (const CollectedEvent& event : place.CollectedEvents()) {
      if (event.id == "80002") failures.push_back(event);
    }
    const std::vector<CollectedEvent> expectedFailures = {{"80002", "200", "build failed"}};
    EXPECT_EQ(failures, c.failureReported ? expectedFailures : std::vector<CollectedEvent>{});
    EXPECT_EQ(place.crashCaptures.size(), c.crashCaptures);
    EXPECT_EQ(channel.calls, c.channelCalls);
    EXPECT_EQ(context.channelState() != nullptr, !channel.calls.empty());
    if (c.started) {
      EXPECT_EQ(channel.initContext, &context);
      EXPECT_EQ(channel.initConfig, context.gameConfig());
      EXPECT_EQ(channel.initConfig->opId, "9001") << "the state gets the loaded configuration";
      EXPECT_EQ(channel.initConfig->sguid, "sguid-1");
    }
    place.reports.Stop();
    Strings reported = EventIds(place.CollectedEvents());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, c.reportedInTheEnd);
  }
}

TEST(ChannelStartupTest, CrashCaptureGetsTheRunsTextsWithTheStartRecord) {
  struct Case {
    const char* name;
    std::string branchMember;
    std::wstring tag;
  };
  const std::vector<Case> cases = {
      {"branch", R"(,"branch_id":"b7")", L"|b7|"},
      {"no branch", "", L"||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContextWorld place;
    place.WriteInitData("9001",
                        R"("dump_url":"http://dumps.test/up","micro_up_url":"http://micro.test/up")" + c.branchMember);
    TestChannel channel;
    ChannelContext context(place.host, place.Parts());
    context.ChooseChannel({channel.Entry("9001")});
    int code = 0;
    ASSERT_TRUE(context.Init(L"sguid-1", &code));

    ASSERT_EQ(place.crashCaptures.size(), 1u);
    const CrashReportParams& params = place.crashCaptures[0];
    EXPECT_EQ(params.logFilePath, place.host.logPath);
    EXPECT_EQ(params.dumpUrl, L"http://dumps.test/up");
    EXPECT_EQ(params.collectUrl, Utf8ToWide(place.services->url("/collect")));
    EXPECT_EQ(params.microUpUrl, L"http://micro.test/up");
    EXPECT_EQ(params.otherData, c.tag);
    EXPECT_EQ(params.instanceId, L"sguid-1");
    place.reports.Stop();
    const Strings bodies = place.CollectBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find(WideToUtf8(params.baseLogRecord)), std::string::npos)
        << "the crash capture carries the start record as it was posted";
    EXPECT_NE(params.baseLogRecord.find(L"\"event_id\":\"81002\""), std::wstring::npos);
  }
}

TEST(ChannelStartupTest, TheMonitorPostsToTheConfiguredCollectionService) {
  ContextWorld place;
  place.WriteInitData("9001");
  TestChannel channel;
  ChannelContext context(place.host, place.Parts());
  context.ChooseChannel({channel.Entry("9001")});
  int code = 0;
  ASSERT_TRUE(context.Init(L"sguid-1", &code));
  place.monitor.Push(R"({"probe":"monitor"})");
  EXPECT_TRUE(kit::WaitUntil([&] {
    for (const std::string& body : place.CollectBodies()) {
      if (body.find(R"("probe":"monitor")") != std::string::npos) return true;
    }
    return false;
  }));
}

TEST(ChannelStartupTest, TheChosenRowHandsTheUpdateWarningSourceToTheConfiguration) {
  struct Case {
    const char* name;
    const char* rowSource;  // null: the row's default
    const char* expected;
  } cases[] = {
      {"the default", nullptr, "vtv_sdk"},
      {"the row's own", "other_sdk", "other_sdk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContextWorld place;
    place.WriteInitData("9001");
    TestChannel channel;
    ChannelTableEntry row = channel.Entry("9001");
    if (c.rowSource) row.traits.updateWarningSource = c.rowSource;
    ChannelContext context(place.host, place.Parts());
    context.ChooseChannel({row});
    int code = 0;
    ASSERT_TRUE(context.Init(L"sguid-1", &code));
    EXPECT_EQ(context.gameConfig()->updateWarningSource, c.expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
