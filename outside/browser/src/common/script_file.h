// Reading a browser stand-in's script: a JSON object in a file beside the library.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace browser_stand_in {

// What makes a script unusable; the message says where.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file's object; an empty object when there is no file.
nlohmann::json ReadScriptFile(const std::string& path);

// Members of a script object, checked as they are read.
class ScriptObject {
 public:
  // where: how messages name the object ("script", "loginPage[2]").
  ScriptObject(const nlohmann::json& value, std::string where, std::set<std::string> known);

  const std::string& where() const { return where_; }
  bool Has(const std::string& member) const { return value_.contains(member); }
  bool Bool(const std::string& member, bool fallback) const;
  int Int(const std::string& member, int fallback) const;
  std::string Text(const std::string& member, const std::string& fallback) const;
  // An array member; empty when missing.
  nlohmann::json Array(const std::string& member) const;
  nlohmann::json Object(const std::string& member) const;

 private:
  const nlohmann::json& Member(const std::string& member, bool (nlohmann::json::*is)() const noexcept,
                               const char* kind) const;

  nlohmann::json value_;
  std::string where_;
};

}  // namespace browser_stand_in
