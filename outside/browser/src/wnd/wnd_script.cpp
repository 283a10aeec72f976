#include "wnd/wnd_script.h"

#include <utility>

#include "common/script_file.h"

namespace browser_stand_in {
namespace {

// Builds an array element's path for error messages. For example, At("script.loginPage", 2) gives
// "script.loginPage[2]".
std::string At(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// The record's members by their names.
std::vector<std::pair<const char*, std::string QLKITDLL::tagPFUserInfo::*>> UserFields() {
  using User = QLKITDLL::tagPFUserInfo;
  // This one table of pointers to members gives ParseUser both its set of accepted names and its
  // reading loop, so a field added here is covered in both.
  return {{"user_id", &User::user_id},
          {"pf", &User::pf},
          {"gkey", &User::gkey},
          {"login_server_id", &User::login_server_id},
          {"login_time", &User::login_time},
          {"vip_level", &User::vip_level},
          {"is_adult", &User::is_adult},
          {"spare1", &User::spare1},
          {"spare2", &User::spare2},
          {"pf_key", &User::pf_key},
          {"user_key", &User::user_key},
          {"spare3", &User::spare3},
          {"spare4", &User::spare4},
          {"spare5", &User::spare5}};
}

QLKITDLL::tagPFUserInfo ParseUser(const ScriptObject& login) {
  std::set<std::string> names;
  for (const auto& field : UserFields()) names.insert(field.first);
  ScriptObject user(login.Object("user"), login.where() + ".user", names);
  QLKITDLL::tagPFUserInfo parsed;
  // Each field's default is the value a fresh record already holds, so a field missing from the
  // script keeps that value.
  for (const auto& field : UserFields()) parsed.*field.second = user.Text(field.first, parsed.*field.second);
  return parsed;
}

std::vector<LoginStep> ParseSteps(const nlohmann::json& steps, const std::string& where) {
  std::vector<LoginStep> parsed;
  for (size_t i = 0; i < steps.size(); ++i) {
    ScriptObject step(steps[i], At(where, i), {"login", "close"});
    // Equal Has results mean both keys or neither, so each step must have exactly one of them.
    if (step.Has("login") == step.Has("close")) {
      throw ScriptError(step.where() + ": needs one of \"login\" and \"close\"");
    }
    LoginStep one;
    if (step.Has("login")) {
      ScriptObject login(step.Object("login"), step.where() + ".login", {"code", "message", "user"});
      one.kind = LoginStep::Kind::Login;
      one.code = login.Int("code", 0);
      one.message = login.Text("message", "");
      one.user = ParseUser(login);
    } else {
      nlohmann::json texts = step.Array("close");
      // A close step must be an array of exactly two strings, such as ["a", "b"]. The two strings
      // become first and second, the texts that RunSteps later passes to the close callback.
      if (texts.size() != 2 || !texts[0].is_string() || !texts[1].is_string()) {
        throw ScriptError(step.where() + ".close: two texts");
      }
      one.kind = LoginStep::Kind::Close;
      one.first = texts[0].get<std::string>();
      one.second = texts[1].get<std::string>();
    }
    parsed.push_back(std::move(one));
  }
  return parsed;
}

}  // namespace

WndScript ParseWndScript(const nlohmann::json& value) {
  ScriptObject script(value, "script", {"create", "loginPage", "loginWnd"});
  WndScript parsed;
  // create defaults to true, so a script without it still hands out the object.
  parsed.create = script.Bool("create", true);
  parsed.loginPage = ParseSteps(script.Array("loginPage"), "script.loginPage");
  parsed.loginWnd = ParseSteps(script.Array("loginWnd"), "script.loginWnd");
  return parsed;
}

}  // namespace browser_stand_in
