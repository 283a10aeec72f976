/*
 * Turns the script's JSON text into rules and matches events against them. ParseScript accepts an
 * object with only "rules". ParseRule reads each rule's trigger, its optional text and cmd, and
 * its steps through ParseStep. CheckOrder then checks where steps that end the link may stand. The
 * first error stops parsing and is returned as text, prefixed with the rule's 1-based number. At
 * run time First returns the first rule in file order that Takes the event.
 */
#include "script.h"

#include <set>

namespace qqlobby {
namespace {

using Json = nlohmann::json;

constexpr long kLongestWaitMs = 600000;
constexpr long kMostSendTimes = 10000000;
// 125 bytes less the two-byte code leaves 123 for the reason.
constexpr size_t kLongestCloseReason = 123;  // a close frame's payload is at most 125 bytes

// The codes an endpoint may put in a close frame.
bool SendableCloseCode(long code) {
  // With 1000 to 4999 already checked by the caller, this admits 1000-1003, 1007-1011 and
  // 3000-4999, so 1005 or 2000 is refused.
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

// An empty result means every key is allowed. Otherwise it names the first unknown one.
std::string OnlyMembers(const Json& object, const std::set<std::string>& allowed, const std::string& what) {
  for (const auto& item : object.items()) {
    if (!allowed.count(item.key())) return what + " has an unknown member \"" + item.key() + "\"";
  }
  return "";
}

std::optional<long> Integer(const Json& value, long low, long high) {
  // A float such as 2.0 or a numeric string is no integer and is refused like an out-of-range
  // number.
  if (!value.is_number_integer()) return std::nullopt;
  const long number = value.get<long>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

std::string ParseStep(const Json& json, Step& step) {
  if (!json.is_object()) return "a step is no object";
  const std::set<std::string> actions = {"send", "close", "refuse", "drop", "waitMs"};
  std::string action;
  for (const auto& item : json.items()) {
    if (!actions.count(item.key())) continue;
    // Exactly one action key is allowed: {"send":"a","drop":true} fails here.
    if (!action.empty()) return "a step has both \"" + action + "\" and \"" + item.key() + "\"";
    action = item.key();
  }
  if (action.empty()) return "a step names no action (send, close, refuse, drop, waitMs)";
  // Only close and send take a second member. For the other actions the set holds the action
  // twice, so {"drop":true,"times":2} fails as an unknown member.
  const std::string second = action == "close" ? "reason" : action == "send" ? "times" : action;
  std::string error = OnlyMembers(json, {action, second}, "a \"" + action + "\" step");
  if (!error.empty()) return error;
  const Json& value = json.at(action);
  if (action == "send") {
    step.kind = Step::Kind::Send;
    // A non-string payload goes out as its compact JSON text, e.g. {"cmd":"x"} is sent as
    // {"cmd":"x"}.
    step.text = value.is_string() ? value.get<std::string>() : value.dump();
    const auto times = Integer(json.value("times", Json(1)), 1, kMostSendTimes);
    if (!times) return "\"times\" takes 1 to 10000000";
    step.times = *times;
  } else if (action == "close") {
    step.kind = Step::Kind::Close;
    const auto code = Integer(value, 1000, 4999);
    if (!code || !SendableCloseCode(*code)) return "\"close\" takes a close code a server may send";
    step.code = static_cast<int>(*code);
    const Json reason = json.value("reason", Json(""));
    // The limit counts bytes, not characters.
    if (!reason.is_string() || reason.get<std::string>().size() > kLongestCloseReason)
      return "\"reason\" takes a text of at most 123 bytes";
    step.text = reason.get<std::string>();
  } else if (action == "refuse") {
    step.kind = Step::Kind::Refuse;
    const auto status = Integer(value, 400, 599);
    if (!status) return "\"refuse\" takes an HTTP status from 400 to 599";
    step.code = static_cast<int>(*status);
  } else if (action == "drop") {
    // Only the literal true passes: false, 1 or "true" are refused.
    if (value != Json(true)) return "\"drop\" takes true";
    step.kind = Step::Kind::Drop;
  } else {
    const auto wait = Integer(value, 0, kLongestWaitMs);
    if (!wait) return "\"waitMs\" takes 0 to 600000";
    step.kind = Step::Kind::Wait;
    step.wait = std::chrono::milliseconds(*wait);
  }
  return "";
}

// A step that ends the link comes last; a refusal only while the upgrade is unanswered.
std::string CheckOrder(const Rule& rule) {
  // Becomes true once a send or close has answered the upgrade. [waitMs, refuse] passes, while
  // [send, refuse] fails.
  bool answered = false;
  for (size_t i = 0; i < rule.steps.size(); ++i) {
    const Step::Kind kind = rule.steps[i].kind;
    const bool ends = kind == Step::Kind::Close || kind == Step::Kind::Refuse || kind == Step::Kind::Drop;
    if (ends && i + 1 != rule.steps.size()) return "a close, refuse or drop step must be the last";
    if (kind == Step::Kind::Refuse && (rule.on != Trigger::Connect || answered))
      return "\"refuse\" only answers the upgrade, in a connect rule before any send or close";
    if (kind == Step::Kind::Send || kind == Step::Kind::Close) answered = true;
  }
  return "";
}

std::string ParseRule(const Json& json, Rule& rule) {
  if (!json.is_object()) return "a rule is no object";
  std::string error = OnlyMembers(json, {"on", "text", "cmd", "steps"}, "a rule");
  if (!error.empty()) return error;
  // A missing or non-string "on" becomes empty and is refused below.
  const std::string on = json.value("on", Json("")).is_string() ? json.value("on", "") : "";
  if (on == "connect")
    rule.on = Trigger::Connect;
  else if (on == "message")
    rule.on = Trigger::Message;
  else if (on == "load")
    rule.on = Trigger::Load;
  else
    return "\"on\" takes connect, message or load";
  if ((json.contains("text") || json.contains("cmd")) && rule.on != Trigger::Message)
    return "only a message rule has \"text\" or \"cmd\"";
  if (json.contains("text")) {
    if (!json["text"].is_string()) return "\"text\" takes a text";
    rule.text = json["text"].get<std::string>();
  }
  // Any JSON value is allowed, and Takes compares it with the message's "cmd" by JSON equality.
  if (json.contains("cmd")) rule.cmd = json["cmd"];
  // A rule without steps still matches. It does nothing and keeps later rules from taking the
  // event.
  const Json steps = json.value("steps", Json::array());
  if (!steps.is_array()) return "\"steps\" takes a list";
  for (const Json& item : steps) {
    Step step;
    if (error = ParseStep(item, step); !error.empty()) return error;
    rule.steps.push_back(step);
  }
  return CheckOrder(rule);
}

}  // namespace

bool Rule::Takes(Trigger trigger, const std::string& message) const {
  if (on != trigger) return false;
  // The text must equal the whole message. A rule with both text and cmd needs both to hold.
  if (text && *text != message) return false;
  if (!cmd) return true;
  // Without exceptions, bad JSON parses to a discarded value, which is no object. For a cmd of
  // "join", {"cmd":"join","x":1} matches, while "join" alone does not.
  const Json parsed = Json::parse(message, nullptr, false);
  return parsed.is_object() && parsed.contains("cmd") && parsed["cmd"] == *cmd;
}

const Rule* Script::First(Trigger trigger, const std::string& message) const {
  // Connect and load rules carry no text or cmd, so for them the trigger alone decides.
  for (const Rule& rule : rules) {
    if (rule.Takes(trigger, message)) return &rule;
  }
  return nullptr;
}

ScriptOrError ParseScript(const std::string& text) {
  // Text that is not JSON parses to a discarded value and is refused as no object.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return {std::nullopt, "the script is no JSON object"};
  if (std::string error = OnlyMembers(json, {"rules"}, "the script"); !error.empty()) return {std::nullopt, error};
  // A missing "rules" gives a script with no rules, so no event is answered.
  const Json rules = json.value("rules", Json::array());
  if (!rules.is_array()) return {std::nullopt, "\"rules\" takes a list"};
  Script script;
  for (size_t i = 0; i < rules.size(); ++i) {
    Rule rule;
    if (std::string error = ParseRule(rules[i], rule); !error.empty())
      return {std::nullopt, "rule " + std::to_string(i + 1) + ": " + error};
    script.rules.push_back(std::move(rule));
  }
  return {std::move(script), ""};
}

}  // namespace qqlobby
