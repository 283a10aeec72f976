// Lenovo's SDK library's answer to a login: a JSON object with the player's "age" and, in "data",
// the "tgt" and "token" the game logs in with. Only a "retcode" text other than "success" refuses
// the player; without one (or with another kind of value there) the object is a login. The reply
// holds the player's tokens: it never goes to a log.
#pragma once

#include <string>

namespace GAMELAUNCHER {

enum class LenovoVerdict {
  kLoggedIn,
  kRefused,   // a "retcode" text other than "success"
  kUnusable,  // no JSON object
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
