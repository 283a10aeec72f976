// What a reply of the KOVEX account service says, and the text the page gets for it.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct KovexLoginReply {
  enum class Outcome {
    kAccepted,    // "code" is the one the call expects
    kRefused,     // another code, or none
    kUnreadable,  // no JSON object: a failed login too
  };
  Outcome outcome = Outcome::kUnreadable;
  int code = -1;
  std::string message;  // "message", else "no desc."
  std::string accessToken;
  std::string userId;
  std::string timestamp;
  std::string pageText;  // with "status" (0 or 1) and "desc" from "message"; unchanged when unreadable
};

// expectedCode: 1000 for a login, 1001 for a registration.
KovexLoginReply ReadKovexLoginReply(const std::string& text, int expectedCode);

// Refused codes the page deals with itself: no warning.
bool IsQuietKovexCode(int code);

// The verification-code reply for the page: "status" 0 for code 1000, 1 for 2024, else 2; a
// reply that is no JSON object goes unchanged.
std::string KovexVfCodePageReply(const std::string& text);

}  // namespace GAMELAUNCHER
