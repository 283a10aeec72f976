/*
 * Rule script for a hall. Reload re-reads the JSON file only when its size or modification time
 * differs from the last version it took. StepsFor then picks the first rule whose "on" equals the
 * event. A "message" rule must also match the logged record, either by exact text or by members of
 * the JSON object in the text.
 */
#include "hall_script.h"

#include <fstream>
#include <sstream>

namespace tcp_hall {
namespace {

// Every member of want equals the same member of the message the record's text holds, or the
// text equals want's "text".
bool Matches(const nlohmann::json& rule, const nlohmann::json& record) {
  // A "text" rule needs the whole record text to be equal, before any "match" is tried.
  if (rule.contains("text") && rule["text"] != record.value("text", "")) return false;
  if (!rule.contains("match")) return true;
  // The parse does not throw. Text that is not a JSON object cannot satisfy a "match".
  const nlohmann::json message = nlohmann::json::parse(record.value("text", ""), nullptr, false);
  if (!message.is_object()) return false;
  for (const auto& [key, value] : rule["match"].items()) {
    if (!message.contains(key) || message[key] != value) return false;
  }
  return true;
}

}  // namespace

std::string HallScript::Reload(bool* changed) {
  *changed = false;
  struct stat info {};
  // A stat failure keeps the rules already held.
  if (stat(path_.c_str(), &info) != 0) return "cannot read " + path_;
  // Only size and modification time are compared. Because size_ starts at -1, the first call
  // always reads.
  if (info.st_size == size_ && info.st_mtim.tv_sec == modified_.tv_sec && info.st_mtim.tv_nsec == modified_.tv_nsec)
    return "";
  std::ifstream file(path_);
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json script = nlohmann::json::parse(text.str(), nullptr, false);
  // A bad file leaves the old rules and records no stamp. It is read and refused again on every
  // call until it changes.
  if (!script.is_object() || !script.contains("rules") || !script["rules"].is_array()) return "no rules in " + path_;
  rules_ = script["rules"];
  modified_ = info.st_mtim;
  size_ = info.st_size;
  *changed = true;
  return "";
}

std::optional<nlohmann::json> HallScript::StepsFor(const std::string& on, const nlohmann::json& record) const {
  for (const nlohmann::json& rule : rules_) {
    // Rules are tried in file order, and the first one that takes the event wins.
    if (rule.value("on", "") != on) continue;
    if (on == "message" && !Matches(rule, record)) continue;
    // A rule without "steps" still takes the event and yields an empty list, so no later rule
    // runs.
    return rule.value("steps", nlohmann::json::array());
  }
  return std::nullopt;
}

}  // namespace tcp_hall
