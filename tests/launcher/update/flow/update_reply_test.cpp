// The version query's URL and the reading of its reply, without a network: the remote sizes come
// from a table.
#include "update/flow/update_reply.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "update/flow/download_counters.h"

namespace GAMELAUNCHER {
namespace {

using Strings = std::vector<std::string>;

// Thirty-two hex characters, the length of an MD5 digest in hex; the QuotedMd5 row wraps it in
// escaped quotes and expects them stripped, while a quoted "abc" of another length keeps its
// quotes.
const std::string kMd5 = "0123456789abcdef0123456789abcdef";

// One row of the reply table: the reply text, the verdict and code expected back, and, for usable
// replies only, what should land in UpdateInfo. The later members have defaults, so refused rows
// give just the first four.
struct ReplyCase {
  const char* name;
  std::string text;
  ReplyVerdict verdict;
  // The reply's code as text: "-1" where the code is absent or is not an integer (text "0" and 0.0
  // both count), otherwise its digits, e.g. "40001".
  std::string code;
  // What a usable reply gives:
  std::string external = "";
  std::string interior = "";
  std::string fullMd5 = "";
  // Comes from the size lookup: 1000 for u/full, -1 where the lookup has no answer
  // (UnknownFullSize), and 0 when the reply names no full package.
  int64_t fullSize = 0;
  bool hasPackages = false;
  Strings subPackages = {};  // "index:url:size"
  // Sum of the known sub-package sizes. In SubPackagesInOrderWithTheirTotal it is 10 + 20 = 30;
  // the -1 of u/unknown and the 0 of the empty url add nothing.
  int64_t subPackageTotal = 0;
  Strings increments = {};  // "index:version:size", in the order the flow applies them
  // URLs handed to the size lookup, in order. It is empty where the reply is refused before any
  // size is asked, as in ExternalVersionEscaping, whose url is never sized.
  Strings sizesAsked = {};
};

// Lets gtest print a failing row by its name instead of by its bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

// Wraps members in a reply whose code is 0, so each row only spells out the data object.
std::string Data(const std::string& members) { return R"({"code":0,"message":"ok","data":{)" + members + "}}"; }

// The index in the sub-package and increment rows counts every element of the reply's list,
// skipped ones included. In the sub-package row, "skipped" at position 1 leaves the next package
// at index 2. An empty url is kept with size 0 and is never sized.
const ReplyCase kReplies[] = {
    {"NotJson", "<html>", ReplyVerdict::kBadReply, "-1"},
    {"RootNotAnObject", "[0]", ReplyVerdict::kBadReply, "-1"},
    {"CodeMissing", R"({"data":{}})", ReplyVerdict::kBadReply, "-1"},
    {"CodeAsText", R"({"code":"0"})", ReplyVerdict::kBadReply, "-1"},
    {"CodeAsARealNumber", R"({"code":0.0})", ReplyVerdict::kBadReply, "-1"},
    {"CodeOtherThanZero", R"({"code":40001,"data":{"interior_version":"5"}})", ReplyVerdict::kBadReply, "40001"},
    {"NoDataIsUsableAndEmpty", R"({"code":0})", ReplyVerdict::kUsable, "0"},
    {"DataNotAnObjectIsUsableAndEmpty", R"({"code":0,"data":[1]})", ReplyVerdict::kUsable, "0"},
    {"FullPackage",
     Data(R"("external_version":"1.0.5","interior_version":"5","url":"u/full","md5":")" + kMd5 + "\""),
     ReplyVerdict::kUsable,
     "0",
     "1.0.5",
     "5",
     kMd5,
     1000,
     true,
     {},
     0,
     {},
     {"u/full"}},
    {"QuotedMd5IsTheBareDigest",
     Data(R"("interior_version":"5","url":"u/full","md5":"\")" + kMd5 + R"(\"")"),
     ReplyVerdict::kUsable,
     "0",
     "",
     "5",
     kMd5,
     1000,
     true,
     {},
     0,
     {},
     {"u/full"}},
    {"Md5InQuotesOfAnotherLengthIsKept", Data(R"("interior_version":"5","md5":"\"abc\"")"), ReplyVerdict::kUsable, "0",
     "", "5", "\"abc\"", 0, false},
    {"InteriorVersionAsANumber", Data(R"("interior_version":7)"), ReplyVerdict::kUsable, "0", "", "7", "", 0, false},
    {"InteriorVersionAsTextOfLeadingZerosIsItsValue", Data(R"("interior_version":"007")"), ReplyVerdict::kUsable, "0",
     "", "7", "", 0, false},
    {"InteriorVersionAtTheEdgesOfTheIntRange", Data(R"("interior_version":-2147483648,"external_version":"2147483647")"),
     ReplyVerdict::kUsable, "0", "2147483647", "-2147483648", "", 0, false},
    {"InteriorVersionLargestIntAsText", Data(R"("interior_version":"2147483647")"), ReplyVerdict::kUsable, "0", "",
     "2147483647", "", 0, false},
    {"ExternalVersionOfAnotherTypeIsIgnored", Data(R"("interior_version":"5","external_version":5)"),
     ReplyVerdict::kUsable, "0", "", "5", "", 0, false},
    {"UnknownFullSize",
     Data(R"("interior_version":"5","url":"u/unknown","md5":")" + kMd5 + "\""),
     ReplyVerdict::kUsable,
     "0",
     "",
     "5",
     kMd5,
     -1,
     true,
     {},
     0,
     {},
     {"u/unknown"}},
    {"SubPackagesInOrderWithTheirTotal",
     Data(R"("subpackage_files":[{"subpackage_url":"u/p0","subpackage_md5":"a"},"skipped",)"
          R"({"subpackage_url":"u/p2","subpackage_md5":"b"},{"subpackage_url":"u/unknown","subpackage_md5":"c"},)"
          R"({"subpackage_url":"","subpackage_md5":"d"}])"),
     ReplyVerdict::kUsable,
     "0",
     "",
     "",
     "",
     0,
     true,
     {"0:u/p0:10", "2:u/p2:20", "3:u/unknown:-1", "4::0"},
     30,
     {},
     {"u/p0", "u/p2", "u/unknown"}},
    {"SubPackagesAllSkippedStillCountAsPackages", Data(R"("subpackage_files":[1,"x"])"), ReplyVerdict::kUsable, "0", "",
     "", "", 0, true},
    {"EmptySubPackageListIsNoPackage", Data(R"("subpackage_files":[])"), ReplyVerdict::kUsable, "0", "", "", "", 0,
     false},
    {"SubPackageWithoutItsUrl", Data(R"("subpackage_files":[{"subpackage_md5":"a"}])"), ReplyVerdict::kBadEntry, "0"},
    {"SubPackageWithANumberForItsMd5", Data(R"("subpackage_files":[{"subpackage_url":"u","subpackage_md5":5}])"),
     ReplyVerdict::kBadEntry, "0"},
    {"IncrementsLastListedFirst",
     Data(R"("increment_files":[{"increment_url":"u/i4","increment_md5":"a","increment_version":"4"},7,)"
          R"({"increment_url":"u/i5","increment_md5":"b","increment_version":5}])"),
     ReplyVerdict::kUsable,
     "0",
     "",
     "",
     "",
     0,
     false,
     {},
     0,
     {"2:5:50", "0:4:40"},
     {"u/i5", "u/i4"}},
    {"IncrementWithoutItsVersion", Data(R"("increment_files":[{"increment_url":"u","increment_md5":"a"}])"),
     ReplyVerdict::kBadEntry, "0"},
    {"IncrementVersionOfAnotherType",
     Data(R"("increment_files":[{"increment_url":"u","increment_md5":"a","increment_version":[4]}])"),
     ReplyVerdict::kBadEntry, "0"},
    {"IncrementWithoutItsMd5", Data(R"("increment_files":[{"increment_url":"u","increment_version":"4"}])"),
     ReplyVerdict::kBadEntry, "0"},
    {"ExternalVersionEscapingIsABadReplyAndNoSizeIsAsked",
     Data(R"("external_version":"../..","interior_version":"5","url":"u/full")"), ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionWithASeparatorIsABadReply", Data(R"("interior_version":"5/x","url":"u/full")"),
     ReplyVerdict::kBadReply, "0"},
    {"IncrementVersionWithABackslashIsABadReply",
     Data(R"("increment_files":[{"increment_url":"u/i4","increment_md5":"a","increment_version":"..\\4"}])"),
     ReplyVerdict::kBadReply, "0"},
    {"VersionsPlayersReadAreUsable",
     Data(R"j("external_version":"1.0 beta (\u7248\u672c)","interior_version":"5","increment_files":[)j"
          R"j({"increment_url":"u/i4","increment_md5":"a","increment_version":"4 hotfix"}])j"),
     ReplyVerdict::kUsable,
     "0",
     "1.0 beta (\xe7\x89\x88\xe6\x9c\xac)",
     "5",
     "",
     0,
     false,
     {},
     0,
     {"0:4 hotfix:40"},
     {"u/i4"}},
    {"InteriorVersionPastTheIntRangeIsABadReply", Data(R"("interior_version":99999999999,"url":"u/full")"),
     ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionOneMoreThanTheLargestIntIsABadReply", Data(R"("interior_version":2147483648)"),
     ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionAsTextPastTheIntRangeIsABadReply", Data(R"("interior_version":"2147483648")"),
     ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionBelowTheIntRangeIsABadReply", Data(R"("interior_version":-2147483649)"), ReplyVerdict::kBadReply,
     "0"},
    {"InteriorVersionAsWordsIsABadReply", Data(R"("interior_version":"abc","url":"u/full")"), ReplyVerdict::kBadReply,
     "0"},
    {"InteriorVersionAsARealNumberIsABadReply", Data(R"("interior_version":1.5)"), ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionAsARealNumberTextIsABadReply", Data(R"("interior_version":"1.5")"), ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionWithWordsAfterItsNumberIsABadReply", Data(R"("interior_version":"5 rc")"),
     ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionEmptyIsABadReply", Data(R"("interior_version":"")"), ReplyVerdict::kBadReply, "0"},
    {"InteriorVersionOfAnotherTypeIsABadReply", Data(R"("interior_version":true)"), ReplyVerdict::kBadReply, "0"},
    {"VersionWithANulIsABadReply", Data(R"("external_version":"1.0\u0000x","interior_version":"5")"),
     ReplyVerdict::kBadReply, "0"},
};

class UpdateReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(UpdateReplyTest, ReadsTheReply) {
  const ReplyCase& c = GetParam();
  // Remote sizes for the URLs the rows use; any other URL, such as u/unknown, gets -1 from the
  // lambda below.
  const std::map<std::string, int64_t> sizes{{"u/full", 1000}, {"u/p0", 10}, {"u/p2", 20}, {"u/i4", 40}, {"u/i5", 50}};
  Strings asked;
  // Records every URL whose size is asked, so a row can check both which downloads were sized and
  // that a refused reply sized none.
  const RemoteSizeOf sizeOf = [&](const std::string& url) -> int64_t {
    asked.push_back(url);
    const auto found = sizes.find(url);
    return found == sizes.end() ? -1 : found->second;
  };
  UpdateInfo info;
  // A value no reply carries. A refused reply must leave it as it is, while even a usable reply
  // with no data turns it into "", so a usable reading replaces the whole info.
  info.externalVersion = "left alone unless usable";
  const ReplyReading reading = ReadUpdateReply(c.text, sizeOf, info);
  EXPECT_EQ(reading.verdict, c.verdict);
  EXPECT_EQ(reading.code, c.code);
  EXPECT_EQ(asked, c.sizesAsked);
  // Only usable replies have their info fields compared; for the others, only the marker above is
  // checked.
  if (c.verdict != ReplyVerdict::kUsable) {
    EXPECT_EQ(info.externalVersion, "left alone unless usable");
    return;
  }
  EXPECT_EQ(info.externalVersion, c.external);
  EXPECT_EQ(info.interiorVersion, c.interior);
  EXPECT_EQ(info.fullMd5, c.fullMd5);
  EXPECT_EQ(info.fullSize, c.fullSize);
  EXPECT_EQ(info.hasPackages, c.hasPackages);
  // Entries are flattened to the row's "index:url:size" text, so one comparison checks order,
  // indices and sizes together.
  Strings subPackages;
  for (const auto& entry : info.subPackages) {
    subPackages.push_back(std::to_string(entry.index) + ":" + entry.url + ":" + std::to_string(entry.size));
  }
  EXPECT_EQ(subPackages, c.subPackages);
  EXPECT_EQ(info.subPackageTotal, c.subPackageTotal);
  Strings increments;
  // The reading lists the last increment first. In IncrementsLastListedFirst, index 2 (version 5,
  // given as a number) comes before index 0, and u/i5 is sized before u/i4.
  for (const auto& entry : info.increments) {
    increments.push_back(std::to_string(entry.index) + ":" + entry.version + ":" + std::to_string(entry.size));
  }
  EXPECT_EQ(increments, c.increments);
}

// Names each instance by its row's name, so row names must stay unique and use only letters,
// digits and underscores, as gtest requires of test names.
INSTANTIATE_TEST_SUITE_P(Replies, UpdateReplyTest, testing::ValuesIn(kReplies),
                         [](const testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

// The table expects refusal for "..", a slash or backslash, and control characters such as
// newline, tab, NUL, DEL and escape. Spaces, a lone dot, the empty text, non-ASCII letters,
// percent escapes, "C:" and "~" all pass.
TEST(UpdateVersionTextTest, OnlyWhatCanLeadElsewhereIsRefused) {
  const struct {
    std::string text;
    bool safe;
  } cases[] = {
      {"1.0.5", true},
      {"release-2_b", true},
      {"", true},
      {".", true},
      {"1.0 beta", true},
      {"v\xc3\xa9", true},
      {"\xe7\x89\x88\xe6\x9c\xac 2", true},
      {"5 ", true},
      {"%2e%2e", true},
      {"C:", true},
      {"~user", true},
      {"(rc) #1", true},
      {"..", false},
      {"a..b", false},
      {"../5", false},
      {"a/b", false},
      {"/5", false},
      {"a\\b", false},
      {"5\n", false},
      {"\t5", false},
      {std::string("5\0/x", 4), false},
      {"5\x7f", false},
      {"\x1b[2J", false},
  };
  // The message quotes the text so the failing case shows. The "5\0/x" case is built with its
  // length because a plain literal would stop at the NUL and test only "5".
  for (const auto& c : cases) EXPECT_EQ(IsSafeVersionText(c.text), c.safe) << "\"" << c.text << "\"";
}

// The query carries game_id and op_id, or branch_id alone once a branch is set, then
// interior_version from verCode and v from the second argument.
TEST(UpdateQueryUrlTest, BranchOrGameAndOpThenVersionAndTime) {
  GameConfig config;
  config.updateQueryUrl = "http://svc/client/update";
  config.gameId = "408";
  config.opId = "3501";
  config.verCode = 7;
  // 4294967295 is the largest 32-bit unsigned value, and v shows it in full rather than as a
  // negative number.
  EXPECT_EQ(BuildUpdateQueryUrl(config, 4294967295u),
            "http://svc/client/update?game_id=408&op_id=3501&interior_version=7&v=4294967295");
  config.branchId = "b 1";
  // With verCode 0 the interior_version parameter still appears, as 0.
  config.verCode = 0;
  EXPECT_EQ(BuildUpdateQueryUrl(config, 12), "http://svc/client/update?branch_id=b 1&interior_version=0&v=12")
      << "a branch replaces game and op; nothing is encoded";
}

// A stage's progress is its finished bytes plus the current part's bytes, measured against the
// total given to BeginStage.
TEST(DownloadCountersTest, PercentOfTheStage) {
  DownloadCounters counters;
  // A total of -1 stands for a stage whose size is unknown.
  counters.BeginStage(-1);
  counters.SetCurrent(500);
  EXPECT_EQ(counters.GetPercent(), 0) << "an unknown total gives no percentage";
  EXPECT_EQ(counters.GetDownloadedBytes(), 500);

  counters.BeginStage(200);
  EXPECT_EQ(counters.GetDownloadedBytes(), 0) << "a new stage starts from nothing";
  counters.AddFinished(50);
  // (50 + 99) * 100 / 200 = 74.5, which is truncated to 74.
  counters.SetCurrent(99);
  EXPECT_EQ(counters.GetPercent(), 74) << "finished and current bytes, cut";
  // Finished bytes become 150, and the 99 that were under way no longer count.
  counters.AddFinished(100);
  EXPECT_EQ(counters.GetDownloadedBytes(), 150) << "a finished part is no longer under way";
  counters.AddFinished(-1);
  EXPECT_EQ(counters.GetDownloadedBytes(), 150) << "an unknown size adds nothing";
  // 150 + 400 = 550 of 200 would be 275 percent, which is held to 100.
  counters.SetCurrent(400);
  EXPECT_EQ(counters.GetPercent(), 100) << "capped";
  EXPECT_EQ(counters.GetTotalBytes(), 200);
}

}  // namespace
}  // namespace GAMELAUNCHER
