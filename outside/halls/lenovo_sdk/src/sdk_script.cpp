/*
 * Turns the SDK script JSON into an SdkScript: the thread mode, "own" by default, and each reply
 * step with its wait and text. Each ScriptError names the failing place, such as
 * script.replies[2].afterMs.
 */
#include "sdk_script.h"

#include "common/script_file.h"

namespace lenovo_sdk {
namespace {

using browser_stand_in::ScriptError;
using browser_stand_in::ScriptObject;

SdkReply ParseReply(const nlohmann::json& value, const std::string& where) {
  ScriptObject step(value, where, {"afterMs", "reply"});
  SdkReply reply;
  const int after = step.Int("afterMs", 0);
  if (after < 0) throw ScriptError(where + ".afterMs: below 0");
  reply.after = std::chrono::milliseconds(after);
  // "reply" must be present even when it means null, so a step that leaves it out fails instead of
  // sending a null pointer.
  if (!step.Has("reply")) throw ScriptError(where + ": no \"reply\"");
  const nlohmann::json& text = value.at("reply");
  if (text.is_string()) {
    reply.text = text.get<std::string>();
  } else if (text.is_object()) {
    // An object is sent as its compact JSON text: {"a": 1} in the script arrives as the UTF-8 text
    // {"a":1}.
    reply.text = text.dump();
  } else if (!text.is_null()) {
    throw ScriptError(where + ".reply: not a text, an object or null");
  }
  return reply;
}

}  // namespace

SdkScript ParseSdkScript(const nlohmann::json& value) {
  ScriptObject script(value, "script", {"thread", "replies"});
  SdkScript parsed;
  const std::string thread = script.Text("thread", "own");
  if (thread != "own" && thread != "caller") throw ScriptError("script.thread: \"own\" or \"caller\"");
  parsed.ownThread = thread == "own";
  const nlohmann::json replies = script.Array("replies");
  for (size_t i = 0; i < replies.size(); ++i) {
    parsed.replies.push_back(ParseReply(replies[i], "script.replies[" + std::to_string(i) + "]"));
  }
  return parsed;
}

}  // namespace lenovo_sdk
