// The lobby's command line: which lines start the link and which are refused, and what the log
// may show of them.
#include <gtest/gtest.h>

#include <string>

#include "channels/halls/tencent_lobby/tencent_lobby_args.h"

namespace GAMELAUNCHER {
namespace {

// Four entries after the program name with good values are accepted. Fewer entries give kTooFew.
// Four or more without a required name give kMissing. A port outside 1–65535, one longer than five
// digits, one holding anything but digits, or an empty id gives kBadValue. An id may hold path or
// query marks, and empty key and pfkey values are accepted.
TEST(TencentLobbyArgs, LinesAndTheirFaults) {
  struct Case {
    const char* name;
    std::wstring line;
    ChannelArgsFault fault;
  } cases[] = {
      {"all four", L"dv.exe id=7 key=k port=4567 pfkey=p", ChannelArgsFault::kNone},
      {"three entries", L"dv.exe id=7 key=k port=4567", ChannelArgsFault::kTooFew},
      {"four entries, pfkey missing", L"dv.exe id=7 key=k port=4567 other=1", ChannelArgsFault::kMissing},
      {"names are case-sensitive", L"dv.exe ID=7 key=k port=4567 pfkey=p", ChannelArgsFault::kMissing},
      {"port without a value", L"dv.exe id=7 key=k port pfkey=p", ChannelArgsFault::kBadValue},
      {"port 0", L"dv.exe id=7 key=k port=0 pfkey=p", ChannelArgsFault::kBadValue},
      {"port 65535", L"dv.exe id=7 key=k port=65535 pfkey=p", ChannelArgsFault::kNone},
      {"port 65536", L"dv.exe id=7 key=k port=65536 pfkey=p", ChannelArgsFault::kBadValue},
      {"a long port", L"dv.exe id=7 key=k port=0000004567 pfkey=p", ChannelArgsFault::kBadValue},
      {"a port that names another host", L"dv.exe id=7 key=k port=80@evil.test pfkey=p", ChannelArgsFault::kBadValue},
      {"a negative port", L"dv.exe id=7 key=k port=-1 pfkey=p", ChannelArgsFault::kBadValue},
      {"an id of letters and marks", L"dv.exe id=Ab9-._~0F key=k port=4567 pfkey=p", ChannelArgsFault::kNone},
      {"an id with a path, encoded by the link", L"dv.exe id=7/../admin key=k port=4567 pfkey=p",
       ChannelArgsFault::kNone},
      {"an id with a query, encoded by the link", L"dv.exe id=7?x=1 key=k port=4567 pfkey=p", ChannelArgsFault::kNone},
      {"an empty id", L"dv.exe id= key=k port=4567 pfkey=p", ChannelArgsFault::kBadValue},
      {"empty key and pfkey are given", L"dv.exe id=7 key= port=4567 pfkey=", ChannelArgsFault::kNone},
  };
  // Only the fault is checked per line; the case name is printed on a failure.
  for (const Case& c : cases) EXPECT_EQ(ParseLobbyArgs(c.line).fault, c.fault) << c.name;
}

// The quoted program path with a space is a single entry. Of the two ids, the later one wins. key
// splits only at its first '=', so its value is "a=b". The quotes keep the space inside the pfkey
// value. A bare "extra" is allowed.
TEST(TencentLobbyArgs, TheLaterOfTwoEntriesWinsAndQuotesGoByTheWindowsRules) {
  const ChannelArgsResult<LobbyArgs> parsed =
      ParseLobbyArgs(L"\"C:\\Game Dir\\dv.exe\" id=1 id=7 key=a=b port=4567 \"pfkey=p q\" extra");
  ASSERT_EQ(parsed.fault, ChannelArgsFault::kNone);
  // Seven entries: the program path, both ids, key, port, pfkey and extra, so the count includes
  // the program name and repeated names.
  EXPECT_EQ(parsed.count, 7);
  EXPECT_EQ(parsed.args.id, L"7");
  EXPECT_EQ(parsed.args.key, L"a=b");
  EXPECT_EQ(parsed.args.port, L"4567");
  EXPECT_EQ(parsed.args.pfKey, L"p q");
}

// Only the values of key and pfkey become ***; the trailing bare "key" has no '=' and stays as it
// is.
TEST(TencentLobbyArgs, TheLoggedLineHidesTheKeys) {
  EXPECT_EQ(MaskedLobbyCommandLine(L"dv.exe id=7 key=V1 port=4567 pfkey=V2 key"),
            L"dv.exe id=7 key=*** port=4567 pfkey=*** key");
}

}  // namespace
}  // namespace GAMELAUNCHER
