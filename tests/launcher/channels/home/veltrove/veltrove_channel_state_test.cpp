// The Veltrove hall channel's state: what it inherits runs as the common suite; here, its command
// line and what it makes of the hall's login.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channels/home/veltrove/veltrove_args.h"
#include "channels/home/veltrove/veltrove_channel_state.h"
#include "channels/home/veltrove/veltrove_login.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"

namespace kit {

// The suite's states take a hall line; no hall listens on port 1, the link just closes.
template <>
struct ChannelStateStart<GAMELAUNCHER::VeltroveChannelState> {
  static constexpr bool readsVisible = true;
  // The command line is set before Init and carries all six keys, with op_id 2728.
  static bool Init(GAMELAUNCHER::VeltroveChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe account=a g_id=1 s_id=2 op_id=2728 LanguageType=en port_id=1");
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every test of the common InheritedChannelBehaviour suite against VeltroveChannelState,
// starting each state through the Init above.
INSTANTIATE_TYPED_TEST_SUITE_P(Veltrove, InheritedChannelBehaviour, GAMELAUNCHER::VeltroveChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

// The rows trace the reader: a later duplicate key wins, a bare key gets an empty value, and only
// the first = splits. A line with too few entries gives kTooFew, and one missing LanguageType
// gives kMissing; either fault leaves account and port empty.
TEST(ParseVeltroveArgs, TakesTheSixKeysAsTheHallWritesThem) {
  struct LineCase {
    const char* name;
    const wchar_t* line;
    ChannelArgsFault fault;
    const wchar_t* account;
    const wchar_t* port;
  };
  const LineCase cases[] = {
      {"all six", L"x.exe account=a_1 g_id=1 s_id=2 op_id=3 LanguageType=en port_id=77", ChannelArgsFault::kNone,
       L"a_1", L"77"},
      {"a later key wins", L"x.exe account=a account=b g_id=1 s_id=2 op_id=3 LanguageType=en port_id=7",
       ChannelArgsFault::kNone, L"b", L"7"},
      {"no = is a key with an empty value", L"x.exe account g_id=1 s_id=2 op_id=3 LanguageType=en port_id",
       ChannelArgsFault::kNone, L"", L""},
      {"a value keeps its second =", L"x.exe account=a=b g_id=1 s_id=2 op_id=3 LanguageType=en port_id=7",
       ChannelArgsFault::kNone, L"a=b", L"7"},
      {"too few", L"x.exe account=a port_id=7", ChannelArgsFault::kTooFew, L"", L""},
      {"a key missing", L"x.exe account=a g_id=1 s_id=2 op_id=3 port_id=7", ChannelArgsFault::kMissing, L"", L""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChannelArgsResult<VeltroveArgs> parsed = ParseVeltroveArgs(c.line);
    EXPECT_EQ(parsed.fault, c.fault);
    EXPECT_EQ(parsed.args.account, c.account);
    EXPECT_EQ(parsed.args.port, c.port);
  }
}

// The id is the text after the account's one underscore, with blanks trimmed. With no underscore,
// or with two, the account comes back whole.
TEST(VeltroveUserId, IsThePartAfterTheAccountsOneUnderscore) {
  EXPECT_EQ(VeltroveUserId("vt_42"), "42");
  EXPECT_EQ(VeltroveUserId("vt_ 42 "), "42");
  EXPECT_EQ(VeltroveUserId("vt_4_2"), "vt_4_2");
  EXPECT_EQ(VeltroveUserId("vt42"), "vt42");
}

// vtv_id and client_id are kept from every message, whatever its code. Login data comes only when
// code is an object whose code is the number 0, so a text "0" or a bare number gives none.
TEST(ReadVeltroveLogin, KeepsTheSessionAndGivesLoginDataOnlyForCodeZero) {
  struct LoginCase {
    const char* name;
    const char* message;
    bool loginData;
  };
  const LoginCase cases[] = {
      {"code 0", R"({"vtv_id":"V","client_id":"C","msg_id":"1","code":{"code":0,"data":{"account":"p_9"}}})", true},
      {"code 3", R"({"vtv_id":"V","client_id":"C","msg_id":"1","code":{"code":3}})", false},
      {"code as text", R"({"vtv_id":"V","client_id":"C","msg_id":"1","code":{"code":"0"}})", false},
      {"no code object", R"({"vtv_id":"V","client_id":"C","msg_id":"1","code":0})", false},
  };
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    Json::Value message;
    ASSERT_TRUE(ParseJsonObject(c.message, message));
    VeltroveSession session;
    const std::string data = ReadVeltroveLogin(message, session);
    EXPECT_EQ(session.vtvId, "V");
    EXPECT_EQ(session.clientId, "C");
    EXPECT_EQ(!data.empty(), c.loginData);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
