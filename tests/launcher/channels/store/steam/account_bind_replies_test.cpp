// What the account-union service's replies mean to the binding.
#include <gtest/gtest.h>

#include <string>

#include "channels/store/steam/account_bind_replies.h"
#include "support/text/base64_codecs.h"

namespace GAMELAUNCHER {
namespace {

// Builds the esdk_ticket a bind reply carries by Base64-encoding a JSON text, so each case can
// state the user id it expects in plain words.
std::string EsdkTicketOf(const std::string& json) { return Base64EncodeString(json, false); }

// Each case pairs one request result code and reply body with what ReadUserTypesReply should
// decide: a window mode when the service asks for binding or upgrading, or else a report whose
// code is 0 with the account, -2 with "data error!" for an unusable reply, or -1 with "Request
// failed!" when the request itself failed.
TEST(UserTypesReply, ReportsABoundAccountOrOpensTheWindowInItsMode) {
  struct Case {
    const char* name;
    int requestCode;
    std::string reply;
    BindWindowMode window;
    int code;
    std::string text;
  } cases[] = {
      {"bound already", 0, R"({"code":0,"data":{"vtv_account":"vtv-77"}})", BindWindowMode::kNone, 0, "vtv-77"},
      {"no code, bound", 0, R"({"data":{"vtv_account":"vtv-78"}})", BindWindowMode::kNone, 0, "vtv-78"},
      {"code 0 without the account", 0, R"({"code":0,"data":{}})", BindWindowMode::kNone, -2, "data error!"},
      {"bind mode", 0, R"({"code":141243})", BindWindowMode::kBind, 0, ""},
      {"bind mode, code as text", 0, R"({"code":"141243"})", BindWindowMode::kBind, 0, ""},
      {"bind mode, the other code", 0, R"({"code":141247})", BindWindowMode::kBind, 0, ""},
      {"upgrade mode", 0, R"({"code":141242})", BindWindowMode::kUpgrade, 0, ""},
      {"upgrade mode, the other code", 0, R"({"code":141248})", BindWindowMode::kUpgrade, 0, ""},
      {"another code", 0, R"({"code":5,"msg":"no"})", BindWindowMode::kNone, -2, "data error!"},
      // Only a JSON integer, or a decimal number in a string, is a code; a string that is none, or
      // an integer past the range, is an unknown code even beside an account.
      {"a code of letters, bound", 0, R"({"code":"abc","data":{"vtv_account":"vtv-79"}})", BindWindowMode::kNone, -2,
       "data error!"},
      {"an empty code, bound", 0, R"({"code":"","data":{"vtv_account":"vtv-79"}})", BindWindowMode::kNone, -2,
       "data error!"},
      {"a code of blanks, bound", 0, R"({"code":" ","data":{"vtv_account":"vtv-79"}})", BindWindowMode::kNone, -2,
       "data error!"},
      {"a code past the range, bound", 0, R"({"code":4294967296,"data":{"vtv_account":"vtv-79"}})",
       BindWindowMode::kNone, -2, "data error!"},
      {"a bind code with a fraction part", 0, R"({"code":141243.0})", BindWindowMode::kNone, -2, "data error!"},
      {"a code with a fraction part, bound", 0, R"({"code":141243.0,"data":{"vtv_account":"vtv-80"}})",
       BindWindowMode::kNone, 0, "vtv-80"},
      {"no object", 0, R"([1])", BindWindowMode::kNone, -2, "data error!"},
      {"the request failed", 3, "", BindWindowMode::kNone, -1, "Request failed!"},
  };
  // Cases that open a window carry 0 and an empty text only as fillers, because the report is
  // checked only when no window opens.
  for (const Case& c : cases) {
    const UserTypesOutcome outcome = ReadUserTypesReply(c.requestCode, c.reply);
    EXPECT_EQ(outcome.window, c.window) << c.name;
    // A case that expects a window skips the report checks below.
    if (c.window != BindWindowMode::kNone) continue;
    EXPECT_EQ(outcome.report.code, c.code) << c.name;
    EXPECT_EQ(outcome.report.text, c.text) << c.name;
  }
}

// The function-pointer member lets one table cover both ReadBindReply and ReadUpgradeReply. A
// refusal keeps the service's own code and its msg, falling back to "data error!" when msg is
// absent. A code that is missing, fractional or past the range becomes -1. A failed request passes
// its own code through with "request error!".
TEST(BindAndUpgradeReplies, GiveTheUserTheServicesWordOrTheAccount) {
  using Reader = BindResult (*)(int, const std::string&);
  struct Case {
    const char* name;
    Reader read;
    int requestCode;
    std::string reply;
    int code;
    std::string text;
  } cases[] = {
      {"bound", ReadBindReply, 0,
       R"({"code":0,"data":{"esdk_ticket":")" + EsdkTicketOf(R"({"esdk_user_id":"u-9"})") + R"("}})", 0, "u-9"},
      {"a ticket with a line break", ReadBindReply, 0,
       R"({"code":"0","data":{"esdk_ticket":")" + EsdkTicketOf(R"({"esdk_user_id":"u-10"})").insert(8, "\\r\\n") +
           R"("}})",
       0, "u-10"},
      {"a ticket without the user", ReadBindReply, 0,
       R"({"code":0,"data":{"esdk_ticket":")" + EsdkTicketOf(R"({"other":1})") + R"("}})", -1, "data error!"},
      {"a ticket that is no JSON", ReadBindReply, 0, R"({"code":0,"data":{"esdk_ticket":"bm90IGpzb24="}})", -1,
       "data error!"},
      {"the service's refusal", ReadBindReply, 0, R"({"code":5,"msg":"wrong password"})", 5, "wrong password"},
      {"a refusal without words", ReadBindReply, 0, R"({"code":5})", 5, "data error!"},
      {"no code", ReadBindReply, 0, R"({"msg":"?"})", -1, "data error!"},
      {"a refusal code with a fraction part", ReadBindReply, 0, R"({"code":5.0,"msg":"no"})", -1, "data error!"},
      {"a refusal code past the range", ReadBindReply, 0, R"({"code":4294967301,"msg":"no"})", -1, "data error!"},
      {"the request failed", ReadBindReply, 6, "", 6, "request error!"},
      {"upgraded", ReadUpgradeReply, 0, R"({"code":0,"data":{"vtv_account":"vtv-1"}})", 0, "vtv-1"},
      {"upgraded without the account", ReadUpgradeReply, 0, R"({"code":0,"data":{}})", -1, "data error!"},
      {"upgrade refused", ReadUpgradeReply, 0, R"({"code":"141250","msg":"taken"})", 141250, "taken"},
      {"upgrade request failed", ReadUpgradeReply, 1, "", 1, "request error!"},
  };
  for (const Case& c : cases) {
    const BindResult result = c.read(c.requestCode, c.reply);
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_EQ(result.text, c.text) << c.name;
  }
}

// Line breaks are skipped, as in "YW\r\nJj", which gives "abc". Decoding stops at the first
// padding, so "YWI=Y2Q=" yields only "ab", and it stops at any byte outside the alphabet, so the
// "YWJj" after the '*' is dropped.
TEST(EsdkTicket, DecodingEndsAtPaddingOrAForeignByte) {
  EXPECT_EQ(DecodeEsdkTicket("YWJj"), "abc");
  EXPECT_EQ(DecodeEsdkTicket("YW\r\nJj"), "abc");
  EXPECT_EQ(DecodeEsdkTicket("YWI=Y2Q="), "ab");
  EXPECT_EQ(DecodeEsdkTicket("YWJj*YWJj"), "abc");
}

}  // namespace
}  // namespace GAMELAUNCHER
