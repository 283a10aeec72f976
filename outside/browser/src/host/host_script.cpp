/*
 * Turns the script's JSON into a HostScript, checking every object's member names and types on the
 * way and naming each place as a path such as "script.loginWnd[1].login.record". Page-command
 * lists nest through otherwise, so ParsePageCommands calls itself. Any ScriptError ends the whole
 * parse.
 */
#include "host/host_script.h"

#include "common/script_file.h"

namespace browser_stand_in {
namespace {

// Appends an index: for example, At("script.loginPage", 2) gives "script.loginPage[2]".
std::string At(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

QLKITDLL::tag_userMsg ParseUserMsg(const ScriptObject& owner) {
  ScriptObject record(owner.Object("record"), owner.where() + ".record", {"texts", "numbers"});
  QLKITDLL::tag_userMsg parsed;
  // Texts fill these fields in this order, so the third text becomes user_id; fields past the
  // given texts stay as constructed.
  std::string* fields[] = {&parsed.spare1, &parsed.spare2, &parsed.user_id, &parsed.spare3, &parsed.spare4,
                           &parsed.spare5, &parsed.spare6, &parsed.spare7,  &parsed.spare8, &parsed.spare9};
  nlohmann::json given = record.Array("texts");
  // At most ten texts, one per field; a shorter list is allowed.
  if (given.size() > std::size(fields)) throw ScriptError(record.where() + ".texts: more than ten texts");
  for (size_t i = 0; i < given.size(); ++i) {
    if (!given[i].is_string()) throw ScriptError(At(record.where() + ".texts", i) + ": not a text");
    *fields[i] = given[i].get<std::string>();
  }
  int* numbers[] = {&parsed.spareNumber1, &parsed.spareNumber2};
  given = record.Array("numbers");
  if (given.size() > std::size(numbers)) throw ScriptError(record.where() + ".numbers: more than two numbers");
  for (size_t i = 0; i < given.size(); ++i) {
    if (!given[i].is_number_integer()) throw ScriptError(At(record.where() + ".numbers", i) + ": not a whole number");
    *numbers[i] = given[i].get<int>();
  }
  return parsed;
}

LoginWindowStep ParseLoginWindowStep(const nlohmann::json& value, const std::string& where) {
  ScriptObject step(value, where, {"login", "cookie"});
  // Exactly one of the two members must be present: both, or neither, is an error.
  if (step.Has("login") == step.Has("cookie")) throw ScriptError(where + ": needs one of \"login\" and \"cookie\"");
  LoginWindowStep parsed;
  if (step.Has("login")) {
    ScriptObject login(step.Object("login"), where + ".login", {"code", "text", "record"});
    parsed.kind = LoginWindowStep::Kind::Login;
    parsed.code = login.Int("code", 0);
    parsed.text = login.Text("text", "");
    parsed.record = ParseUserMsg(login);
  } else {
    ScriptObject cookie(step.Object("cookie"), where + ".cookie", {"name", "value"});
    parsed.kind = LoginWindowStep::Kind::Cookie;
    parsed.name = cookie.Text("name", "");
    parsed.value = cookie.Text("value", "");
  }
  return parsed;
}

std::vector<PageCommand> ParsePageCommands(const nlohmann::json& commands, const std::string& where) {
  std::vector<PageCommand> parsed;
  // A missing list arrives as an empty array, so nothing is parsed; each element must itself be an
  // object.
  for (size_t i = 0; i < commands.size(); ++i) {
    ScriptObject command(commands[i], At(where, i), {"command", "arguments", "awaitReply", "replyHas", "otherwise"});
    PageCommand next{command.Text("command", ""), command.Text("arguments", ""), command.Bool("awaitReply", false),
                     command.Text("replyHas", ""),
                     ParsePageCommands(command.Array("otherwise"), At(where, i) + ".otherwise")};
    // Giving replyHas implies awaitReply, since the check can only be made on a reply.
    next.awaitReply = next.awaitReply || !next.replyHas.empty();
    parsed.push_back(std::move(next));
  }
  return parsed;
}

}  // namespace

HostScript ParseHostScript(const nlohmann::json& value) {
  ScriptObject script(value, "script", {"create", "init", "loop", "loginPage", "reloadedPage", "loginWnd",
                                          "loginWndOpens"});
  HostScript parsed;
  // When these members are absent, the object is created, Init answers 0 and the login window
  // opens.
  parsed.create = script.Bool("create", true);
  parsed.init = script.Int("init", 0);
  // Any other text is refused; with "untilIdle", RunLoop may end once no task or message is left.
  std::string loop = script.Text("loop", "untilShutdown");
  if (loop != "untilShutdown" && loop != "untilIdle") {
    throw ScriptError("script.loop: \"untilShutdown\" or \"untilIdle\", not \"" + loop + "\"");
  }
  parsed.loopUntilIdle = loop == "untilIdle";
  parsed.loginPage = ParsePageCommands(script.Array("loginPage"), "script.loginPage");
  parsed.reloadedPage = ParsePageCommands(script.Array("reloadedPage"), "script.reloadedPage");
  parsed.loginWndOpens = script.Bool("loginWndOpens", true);
  nlohmann::json steps = script.Array("loginWnd");
  for (size_t i = 0; i < steps.size(); ++i) {
    // Each step gets its own index in the path, so an error names the step that failed.
    parsed.loginWnd.push_back(ParseLoginWindowStep(steps[i], At("script.loginWnd", i)));
  }
  return parsed;
}

}  // namespace browser_stand_in
