// What a login reply of the account service says, and the warning of a refused one.
#include "channels/halls/wangyou/wangyou_login_reply.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

using Outcome = WangYouLoginReply::Outcome;

// A status of 0, or none at all, with a usable data.uuid is accepted. Status 201 is refused. Text
// that is no JSON, a JSON array, a missing uuid, or a uuid holding a path such as "../u1" is
// unreadable.
TEST(WangYouLoginReply, OnlyASessionOfAUsableAccountIdIsALogin) {
  struct Case {
    const char* name;
    std::string text;
    Outcome outcome;
  } cases[] = {
      {"a session", R"({"status":0,"data":{"uuid":"u1","sessionId":"S"}})", Outcome::kAccepted},
      {"no status", R"({"data":{"uuid":"u1"}})", Outcome::kAccepted},
      {"refused", R"({"status":201,"data":{"uuid":"u1"}})", Outcome::kRefused},
      {"no JSON", "<html>", Outcome::kUnreadable},
      {"an array", "[1]", Outcome::kUnreadable},
      {"no account id", R"({"status":0,"data":{"sessionId":"S"}})", Outcome::kUnreadable},
      {"a path for an id", R"({"status":0,"data":{"uuid":"../u1"}})", Outcome::kUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWangYouLoginReply(c.text).outcome, c.outcome) << c.name;
}

// childrenAccount, when present, wins over account. A login time given as a number or as text
// comes back as the same decimal text.
TEST(WangYouLoginReply, TheAccountNameAndLoginTimeInEitherForm) {
  WangYouLoginReply reply =
      ReadWangYouLoginReply(R"({"status":0,"data":{"uuid":"u1","account":"main","loginTs":1700000000}})");
  EXPECT_EQ(reply.account, "main");
  EXPECT_EQ(reply.loginTs, "1700000000");
  reply = ReadWangYouLoginReply(
      R"({"status":0,"data":{"uuid":"u1","account":"main","childrenAccount":"child","loginTs":"1700000000123"}})");
  EXPECT_EQ(reply.account, "child");
  EXPECT_EQ(reply.loginTs, "1700000000123");
}

// A login time that is no 64-bit integer or text is no login time; the login itself stands.
TEST(WangYouLoginReply, ALoginTimeOutOfRangeIsLeftOut) {
  // The values are, in order: past the signed 64-bit top, the unsigned 64-bit top, one below the
  // signed 64-bit bottom, a fraction, a bool, an array and an object.
  const char* const times[] = {"1e19", "18446744073709551615", "-9223372036854775809", "1.5", "true", "[1]", "{}"};
  for (const char* time : times) {
    const WangYouLoginReply reply =
        ReadWangYouLoginReply(std::string(R"({"status":0,"data":{"uuid":"u1","loginTs":)") + time + "}}");
    EXPECT_EQ(reply.outcome, Outcome::kAccepted) << time;
    EXPECT_EQ(reply.loginTs, "") << time;
  }
  // A status of 1e19 fits no integer and is treated like no status, so the login is accepted. Data
  // that is a string rather than an object is unreadable.
  EXPECT_EQ(ReadWangYouLoginReply(R"({"status":1e19,"data":{"uuid":"u1"}})").outcome, Outcome::kAccepted);
  EXPECT_EQ(ReadWangYouLoginReply(R"({"status":0,"data":"u1"})").outcome, Outcome::kUnreadable);
}

// A login refusal gives kind "account" and code 100001, a quick login gives 100006, and a
// registration sets module "register". number is the status, displayText is "[sguid] desc", and
// detail joins the given user text with the raw reply. A reply with no desc gets "no desc.".
// Status 201 is quiet; 5 is not.
TEST(WangYouLoginReply, ARefusedLoginsWarningByKind) {
  GameConfig config;
  config.sguid = "SG";
  config.opId = "3501";
  const std::string text = R"({"status":5,"desc":"x"})";
  const WangYouLoginReply reply = ReadWangYouLoginReply(text);
  const MonitorWarnInfo record = PageLoginWarningRecord(config, LoginWarningFor(WangYouLoginKind::kLogin, reply, text, "dTE="));
  EXPECT_EQ(record.kind, "account");
  EXPECT_EQ(record.code, "100001");
  EXPECT_EQ(record.number, "5");
  EXPECT_EQ(record.displayText, "[SG] x");
  EXPECT_EQ(record.detail, "用户:dTE=登录失败: " + text);
  EXPECT_EQ(LoginWarningFor(WangYouLoginKind::kQuickLogin, reply, text, "").code, "100006");
  EXPECT_EQ(LoginWarningFor(WangYouLoginKind::kRegister, reply, text, "").module, "register");
  EXPECT_EQ(ReadWangYouLoginReply(R"({"status":5})").desc, "no desc.");
  EXPECT_TRUE(IsQuietWangYouStatus(201));
  EXPECT_FALSE(IsQuietWangYouStatus(5));
}

// Decimal text gives its value. Text that is no number, empty text, and 4294967296, one past the
// 32-bit unsigned range, all give 0.
TEST(WangYouLoginReply, ASequenceThatIsNoNumberCountsAsZero) {
  EXPECT_EQ(WangYouSequenceValue("7"), 7);
  EXPECT_EQ(WangYouSequenceValue("x"), 0);
  EXPECT_EQ(WangYouSequenceValue("4294967296"), 0);
  EXPECT_EQ(WangYouSequenceValue(""), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
