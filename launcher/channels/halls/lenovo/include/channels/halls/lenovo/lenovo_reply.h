// Lenovo's SDK library's answer to a login: a JSON object whose "retcode" is "success" for a
// logged-in player, with the player's "age" and, in "data", the "tgt" and "token" the game logs in
// with. The reply holds the player's tokens: it never goes to a log.
#pragma once

#include <string>

namespace GAMELAUNCHER {

enum class LenovoVerdict {
  kLoggedIn,
  kRefused,   // a "retcode" other than "success"
  kUnusable,  // no JSON object, or no "retcode" string
};

struct LenovoReply {
  LenovoVerdict verdict = LenovoVerdict::kUnusable;
  // kLoggedIn: each when the reply has it as a string, else "".
  std::string age;
  std::string tgt;
  std::string token;
};

LenovoReply ReadLenovoReply(const std::string& utf8);

}  // namespace GAMELAUNCHER
