// The one reader of a store's or hall's key=value command line: the fewest entries, the needed
// keys, a key given twice or without its separator, the channel's check of the values, what the log
// may show of the line, and what the start answers to a line it refuses.
#include <gtest/gtest.h>

#include <string>

#include "channels/shared/args/channel_args.h"
#include "channels/shared/args/channel_args_refusal.h"
#include "kit/log_text.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The two fields the test lines fill in, each named by its key in the rules below.
struct PartnerArgs {
  std::wstring name;
  std::wstring token;
};

// The value check of the colon line; it refuses an empty name.
bool NameGiven(const PartnerArgs& args) { return !args.name.empty(); }

// The separator is =, and a line needs at least 3 entries counting the program. The token's value
// is masked in the log.
const ChannelArgsLine<PartnerArgs> kEqualsLine = {
    L'=', 3, {{L"name", &PartnerArgs::name}, {L"token", &PartnerArgs::token, ChannelArgShown::kMasked}}};
// The same keys split by a colon, with NameGiven run after both keys are found.
const ChannelArgsLine<PartnerArgs> kCheckedColonLine = {
    L':', 3, {{L"name", &PartnerArgs::name}, {L"token", &PartnerArgs::token, ChannelArgShown::kMasked}}, NameGiven};

// count is the number of entries including the program. When a key is missing, both values come
// back empty; when the check refuses, they stay as given.
TEST(ChannelArgs, LinesAndWhatTheReaderMakesOfThem) {
  struct Case {
    const char* name;
    const ChannelArgsLine<PartnerArgs>& rules;
    const wchar_t* line;
    ChannelArgsFault fault;
    int count;
    const wchar_t* nameValue;
    const wchar_t* tokenValue;
  } cases[] = {
      {"both keys", kEqualsLine, L"p.exe name=n token=t", ChannelArgsFault::kNone, 3, L"n", L"t"},
      {"the fewest entries count the program", kEqualsLine, L"p.exe name=n", ChannelArgsFault::kTooFew, 2, L"", L""},
      {"the program alone", kEqualsLine, L"p.exe", ChannelArgsFault::kTooFew, 1, L"", L""},
      {"a key missing", kEqualsLine, L"p.exe name=n other=t", ChannelArgsFault::kMissing, 3, L"", L""},
      {"keys are case-sensitive", kEqualsLine, L"p.exe Name=n token=t", ChannelArgsFault::kMissing, 3, L"", L""},
      {"a later entry of a key wins", kEqualsLine, L"p.exe name=a token=t name=b", ChannelArgsFault::kNone, 4, L"b",
       L"t"},
      {"no separator is a key with an empty value", kEqualsLine, L"p.exe name token=t", ChannelArgsFault::kNone, 3, L"",
       L"t"},
      {"empty values count as given", kEqualsLine, L"p.exe name= token=", ChannelArgsFault::kNone, 3, L"", L""},
      {"a value keeps a further separator", kEqualsLine, L"p.exe name=a=b token=t", ChannelArgsFault::kNone, 3, L"a=b",
       L"t"},
      {"other entries are left alone", kEqualsLine, L"p.exe name=n token=t plain x=1", ChannelArgsFault::kNone, 5, L"n",
       L"t"},
      {"quotes by the Windows rules", kEqualsLine, L"\"C:\\A B\\p.exe\" \"name=a b\" token=t", ChannelArgsFault::kNone,
       3, L"a b", L"t"},
      {"a colon line", kCheckedColonLine, L"p.exe name:a:b token:t", ChannelArgsFault::kNone, 3, L"a:b", L"t"},
      {"an = separates nothing in a colon line", kCheckedColonLine, L"p.exe name=a token:t", ChannelArgsFault::kMissing,
       3, L"", L""},
      {"the check refuses, the values stay as given", kCheckedColonLine, L"p.exe name: token:t",
       ChannelArgsFault::kBadValue, 3, L"", L"t"},
      {"no colon gives the check an empty value", kCheckedColonLine, L"p.exe name token:t", ChannelArgsFault::kBadValue,
       3, L"", L"t"},
      {"a missing key before the check", kCheckedColonLine, L"p.exe name: other:t", ChannelArgsFault::kMissing, 3, L"",
       L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChannelArgsResult<PartnerArgs> read = ReadChannelArgs(c.line, c.rules);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.count, c.count);
    EXPECT_EQ(read.args.name, c.nameValue);
    EXPECT_EQ(read.args.token, c.tokenValue);
  }
}

// Masking covers every entry whose key is token, whatever its case, whether or not it has a
// leading slash, and whichever separator follows. A bare token with no value is left as it is.
TEST(ChannelArgs, TheLoggedLineHidesOnlyTheMaskedKeys) {
  EXPECT_EQ(MaskedChannelArgs(L"p.exe name=n token=V1 Token=OTHER token", kEqualsLine),
            L"p.exe name=n token=*** Token=*** token");
  // A masked key's value is hidden whatever separator the partner wrote after it.
  EXPECT_EQ(MaskedChannelArgs(L"p.exe name:n token:a:b token=c /token=d", kCheckedColonLine),
            L"p.exe name:n token:*** token=*** /token=***");
}

// kNone accepts the line and leaves code at -1. kTooFew gives 103 and logs the entry count.
// kMissing gives the channel's own code, 101 in the first argument. kBadValue gives 104 and logs
// neither line.
TEST(ChannelArgsRefusal, EachFaultItsLogAndCode) {
  struct Case {
    const char* name;
    ChannelArgsFault fault;
    bool accepted;
    int code;
    const char* faultLine;
  } cases[] = {
      {"a good line", ChannelArgsFault::kNone, true, -1, nullptr},
      {"too few entries", ChannelArgsFault::kTooFew, false, 103, "[partner channel] args(2) "},
      {"a key missing: the channel's code", ChannelArgsFault::kMissing, false, 101,
       "[partner channel] valid cmd args failed."},
      {"a bad value: the channel tells why", ChannelArgsFault::kBadValue, false, 104, nullptr},
  };
  kit::TempWorld world;
  int logNumber = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logPath = world.Path("launcher" + std::to_string(++logNumber) + ".log");
    // Each row writes its own log file so the rows' texts do not mix; the second InitLog call
    // comes before the file is read.
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    int code = -1;
    // The call gets a line whose token is already masked and an entry count of 2, which shows up
    // as args(2) in the log.
    EXPECT_EQ(AcceptChannelArgs({L"partner channel", 101}, L"p.exe name=n token=***", c.fault, 2, &code), c.accepted);
    InitLog(true, false, nullptr);
    EXPECT_EQ(code, c.code);
    const std::string log = kit::LogTextOf(logPath);
    const std::size_t shown = log.find("[partner channel] handle args:p.exe name=n token=*** ");
    EXPECT_NE(shown, std::string::npos) << log;
    // Each of the two fault phrases may appear only when the row's faultLine contains it.
    for (const char* line : {"args(", "valid cmd args failed."}) {
      const bool expected = c.faultLine && std::string(c.faultLine).find(line) != std::string::npos;
      EXPECT_EQ(log.find(line) != std::string::npos, expected) << line << "\n" << log;
    }
    if (c.faultLine) {
      // The fault line must come after the line that shows the handled arguments.
      EXPECT_GT(log.find(c.faultLine), shown) << log;
    }
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
