/*
 * Loads a script file into JSON and wraps its objects so that each member's name and type are
 * checked as it is read. Every failure becomes a ScriptError whose message starts with the
 * member's path, for example "script.loginPage[2].command: not a text".
 */
#include "common/script_file.h"

#include <fstream>
#include <sstream>

namespace browser_stand_in {

nlohmann::json ReadScriptFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened is not an error: it reads as an empty object, so every member
  // takes its fallback.
  if (!file) return nlohmann::json::object();
  std::ostringstream text;
  text << file.rdbuf();
  try {
    nlohmann::json value = nlohmann::json::parse(text.str());
    if (!value.is_object()) throw ScriptError(path + ": not a JSON object");
    return value;
  } catch (const nlohmann::json::exception& error) {
    // The not-an-object ScriptError thrown above is not a nlohmann::json::exception, so it passes
    // through this catch unchanged.
    throw ScriptError(path + ": " + error.what());
  }
}

ScriptObject::ScriptObject(const nlohmann::json& value, std::string where, std::set<std::string> known)
    : value_(value), where_(std::move(where)) {
  // Unknown members are refused here at construction, so a misspelled key fails at once instead of
  // being ignored.
  if (!value_.is_object()) throw ScriptError(where_ + ": not an object");
  for (const auto& member : value_.items()) {
    if (!known.count(member.key())) throw ScriptError(where_ + ": unknown member \"" + member.key() + "\"");
  }
}

const nlohmann::json& ScriptObject::Member(const std::string& member, bool (nlohmann::json::*is)() const noexcept,
                                           const char* kind) const {
  const nlohmann::json& found = value_.at(member);
  if (!(found.*is)()) throw ScriptError(where_ + "." + member + ": not " + kind);
  return found;
}

bool ScriptObject::Bool(const std::string& member, bool fallback) const {
  return Has(member) ? Member(member, &nlohmann::json::is_boolean, "true or false").get<bool>() : fallback;
}

int ScriptObject::Int(const std::string& member, int fallback) const {
  if (!Has(member)) return fallback;
  const nlohmann::json& found = Member(member, &nlohmann::json::is_number_integer, "a whole number");
  // The range is checked on the 64-bit value before get<int>, so a value like 3000000000 is
  // reported instead of being narrowed.
  if (found.get<long long>() < INT32_MIN || found.get<long long>() > INT32_MAX) {
    throw ScriptError(where_ + "." + member + ": outside the 32-bit range");
  }
  return found.get<int>();
}

std::string ScriptObject::Text(const std::string& member, const std::string& fallback) const {
  return Has(member) ? Member(member, &nlohmann::json::is_string, "a text").get<std::string>() : fallback;
}

nlohmann::json ScriptObject::Array(const std::string& member) const {
  return Has(member) ? Member(member, &nlohmann::json::is_array, "an array") : nlohmann::json::array();
}

nlohmann::json ScriptObject::Object(const std::string& member) const {
  return Has(member) ? Member(member, &nlohmann::json::is_object, "an object") : nlohmann::json::object();
}

}  // namespace browser_stand_in
