/*
 * Turns the account service's text replies into results for the Steam account-binding window. The
 * user-types reply gives a report and the window mode to open; the bind and upgrade replies each
 * give a BindResult whose code is 0, with a user id or an account, on success. Each reply is
 * parsed as a JSON object and its "code" is read by ReadCode. A nonzero code passes through with
 * "msg", and only a zero code looks into "data". The bind reply's "esdk_ticket" is Base64-decoded
 * into a second JSON object that holds the user id.
 */
#include "channels/store/steam/account_bind_replies.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"
#include "support/text/number_parse.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kRequestFailed[] = "Request failed!";
constexpr char kDataError[] = "data error!";
constexpr char kRequestError[] = "request error!";

// The reply's "code", when it has one: a JSON integer, or a string.
enum class CodeKind {
  kNone,     // missing, or of another type (a number with a fraction part too)
  kCode,     // code holds it
  kUnknown,  // an integer out of range, or a string that is no decimal number
};

// A string code counts only as an optional leading minus followed by at least one digit: "-12"
// gives -12, while "-", "12a" or " 12" give kUnknown before ParseInt32 is reached.
CodeKind ReadCode(const Json::Value& reply, int& code) {
  const Json::Value& value = JsonMember(reply, "code");
  if (value.type() == Json::intValue || value.type() == Json::uintValue)
    return JsonInt32(value, code, WholeReals::kRefused) ? CodeKind::kCode : CodeKind::kUnknown;
  if (value.type() != Json::stringValue) return CodeKind::kNone;
  const std::string text = value.asString();
  // Index where the digits start: 1 after a leading minus, so "-5" checks only "5".
  const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
  const bool decimal = text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
  return decimal && ParseInt32(text.c_str(), &code) ? CodeKind::kCode : CodeKind::kUnknown;
}

// The standard Base64 alphabet mapped to 6-bit values; -1 for any other character, the '=' padding
// included.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The reply's result once the request got through: the service's code and "msg", or what
// readSuccess makes of "data".
template <typename ReadSuccess>
BindResult ReadResultReply(const std::string& reply, ReadSuccess readSuccess) {
  // Stays -1 with "data error!" when the reply is no JSON object, has no usable code, or has code
  // 0 but readSuccess leaves it alone.
  BindResult result{-1, kDataError};
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return result;
  int code = -1;
  if (ReadCode(root, code) != CodeKind::kCode) return result;
  if (code != 0) {
    result.code = code;
    CopyJsonString(root, "msg", result.text);
    return result;
  }
  const Json::Value& data = JsonMember(root, "data");
  if (data.isObject()) readSuccess(data, result);
  return result;
}

}  // namespace

// Line breaks are skipped and the first other non-alphabet character, such as '=', ends decoding.
// Each character adds 6 bits and a byte is emitted once 8 are held: "TWE=" gives 'M' after "TW",
// 'a' after "E", then stops. Only the low 14 bits of bits are ever read, so bits shifted out of
// the 32 do no harm.
std::string DecodeEsdkTicket(const std::string& text) {
  std::string out;
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    const int value = Base64Value(c);
    if (value < 0) break;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<char>((bits >> held) & 0xFF));
    }
  }
  return out;
}

UserTypesOutcome ReadUserTypesReply(int requestCode, const std::string& reply) {
  UserTypesOutcome outcome;
  // Anything unreadable reports -2; a failed request reports -1 and never reads the reply.
  outcome.report = {-2, kDataError};
  if (requestCode != 0) {
    outcome.report = {-1, kRequestFailed};
    return outcome;
  }
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return outcome;
  int code = 0;
  const CodeKind kind = ReadCode(root, code);
  if (kind == CodeKind::kUnknown) return outcome;
  // A reply without a code is read like code 0. The report becomes 0 with the account only when
  // "data" is an object carrying "vtv_account"; otherwise it stays -2.
  if (kind == CodeKind::kNone || code == 0) {
    std::string account;
    if (JsonMember(root, "data").isObject() && CopyJsonString(JsonMember(root, "data"), "vtv_account", account))
      outcome.report = {0, account};
    return outcome;
  }
  // Any other nonzero code leaves the window mode as UserTypesOutcome starts it, and the report at
  // -2.
  if (code == 141242 || code == 141248) outcome.window = BindWindowMode::kUpgrade;
  if (code == 141243 || code == 141247) outcome.window = BindWindowMode::kBind;
  return outcome;
}

BindResult ReadBindReply(int requestCode, const std::string& reply) {
  // A failed request passes its own code through, with "request error!" as the text.
  if (requestCode != 0) return {requestCode, kRequestError};
  return ReadResultReply(reply, [](const Json::Value& data, BindResult& result) {
    std::string ticket;
    if (!CopyJsonString(data, "esdk_ticket", ticket) || ticket.empty()) return;
    // The ticket goes to MaskInLog before anything else is done with it.
    MaskInLog(ticket);
    Json::Value decoded;
    std::string userId;
    if (ParseJsonObject(DecodeEsdkTicket(ticket), decoded) && CopyJsonString(decoded, "esdk_user_id", userId) &&
        !userId.empty()) {
      // Success needs a nonempty "esdk_user_id" inside the decoded ticket; otherwise the result
      // stays -1 with "data error!".
      result = {0, userId};
    }
  });
}

BindResult ReadUpgradeReply(int requestCode, const std::string& reply) {
  if (requestCode != 0) return {requestCode, kRequestError};
  return ReadResultReply(reply, [](const Json::Value& data, BindResult& result) {
    std::string account;
    // Unlike the bind reply, an empty account here still counts as success.
    if (CopyJsonString(data, "vtv_account", account)) result = {0, account};
  });
}

}  // namespace GAMELAUNCHER
