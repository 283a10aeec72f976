// The script: what the lobby does when a client connects, when a message arrives, and when a new
// version of the script is read.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qqlobby {

struct Step {
  enum class Kind {
    Send,    // one text frame
    Close,   // the close handshake with a code and reason
    Refuse,  // an HTTP status instead of the upgrade
    Drop,    // the TCP link ends without a close frame
    Wait,
  };
  Kind kind = Kind::Wait;
  std::string text;  // Send: the payload; Close: the reason
  int code = 0;      // Close: the close code; Refuse: the HTTP status
  std::chrono::milliseconds wait{0};
  long times = 1;  // Send: how many frames of the text, one after the other
};

enum class Trigger { Connect, Message, Load };

struct Rule {
  Trigger on = Trigger::Message;
  std::optional<std::string> text;    // Message: the whole text must be this
  std::optional<nlohmann::json> cmd;  // Message: a JSON object whose "cmd" is this
  std::vector<Step> steps;

  bool Takes(Trigger trigger, const std::string& message) const;
};

struct Script {
  std::vector<Rule> rules;

  // The first rule that takes the event; nothing when none does.
  const Rule* First(Trigger trigger, const std::string& message = "") const;
};

struct ScriptOrError {
  std::optional<Script> script;
  std::string error;
};

ScriptOrError ParseScript(const std::string& text);

}  // namespace qqlobby
