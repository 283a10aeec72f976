// Messages from outside read as the channels read them: page commands and service replies of the
// login pages, hall notices and logins, game commands and the reader itself. Whatever the text
// holds, nothing may throw (an escaping exception ends the run) and each reading keeps its rules.
//
// Input: a selector byte, then the message text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <json/value.h>

#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/home/veltrove/veltrove_login.h"
#include "channels/shared/page_login/page_commands.h"
#include "channels/shared/page_login/page_update_status.h"
#include "channels/store/r2games/r2_hall_messages.h"
#include "core/app/relay/game_command.h"
#include "fuzz_check.h"
#include "support/json/outside_json.h"
#include "support/net/http_client.h"

using fuzz::Require;

namespace {

void ReadEveryMember(const std::string& text) {
  Json::Value root;
  if (!GAMELAUNCHER::ParseJsonText(text, root)) return;
  const char* const keys[] = {"code", "data", "status", "cmd", "uuid", "logints", "loginTs", "type_show"};
  for (const char* key : keys) {
    const Json::Value& member = GAMELAUNCHER::JsonMember(root, key);
    Require(root.isObject() || member.isNull(), "a member only of an object");
    int32_t small = 0;
    int64_t large = 0;
    std::string value;
    if (GAMELAUNCHER::JsonInt32(member, small)) {
      Require(GAMELAUNCHER::JsonInt64(member, large) && large == small, "an int32 is an int64 of the same value");
    }
    if (GAMELAUNCHER::JsonText(member, value)) Require(member.isString(), "a text only when it is one");
    GAMELAUNCHER::JsonIntegerOrText(member, value);
    GAMELAUNCHER::JsonMember(GAMELAUNCHER::JsonElement(member, 0), key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      ReadEveryMember(text);
      break;
    case 1:  // page commands and the login service's replies
      GAMELAUNCHER::AutoLoginRequested(text);
      GAMELAUNCHER::ReadWangYouLoginReply(text);
      break;
    case 2: {  // the update-status reply
      const std::string status = GAMELAUNCHER::PageStatusOf(GAMELAUNCHER::kHttpOk, text, 12);
      Require(status == GAMELAUNCHER::kPageIntoGame || status == GAMELAUNCHER::kPageUpdateGame, "a known status");
      break;
    }
    case 3: {  // R2Games hall notices
      const auto notice = GAMELAUNCHER::ReadR2HallNotice(text);
      if (notice) GAMELAUNCHER::R2LoginUid(notice->loginParam);
      GAMELAUNCHER::MaskedR2Text(text);
      break;
    }
    case 4: {  // Veltrove hall logins
      Json::Value message;
      GAMELAUNCHER::VeltroveSession session;
      if (GAMELAUNCHER::ParseJsonText(text, message)) GAMELAUNCHER::ReadVeltroveLogin(message, session);
      break;
    }
    default: {  // game commands
      const auto command = GAMELAUNCHER::ParseGameCommand(text);
      if (command) {
        GAMELAUNCHER::ReadResultCode(command->root, "code");
        GAMELAUNCHER::ReadIntOrZero(command->root, "status");
        GAMELAUNCHER::ReadTextOrEmpty(command->root, "data");
      }
      break;
    }
  }
  return 0;
}
