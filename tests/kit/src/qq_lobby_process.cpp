#include "kit/qq_lobby_process.h"

#include <nlohmann/json.hpp>

#include "kit/stand_in_process.h"
#include "kit/wait.h"

namespace kit {
namespace {

using Json = nlohmann::json;

// Fields read with at are required and throw if absent or of another type; the rest default to
// empty or 0. A binary field sets binary and replaces text with what LogBase64Bytes makes of it.
LobbyEvent ParseLobbyLine(const std::string& line) {
  const Json json = Json::parse(line);
  LobbyEvent event;
  event.seq = json.at("seq").get<int>();
  event.time = json.at("time").get<std::string>();
  event.link = json.at("link").get<int>();
  event.event = json.at("event").get<std::string>();
  event.method = json.value("method", "");
  event.path = json.value("path", "");
  event.headers = json.value("headers", std::map<std::string, std::string>());
  event.id = json.value("id", "");
  event.text = json.value("text", "");
  if (json.contains("binary")) {
    event.binary = true;
    event.text = LogBase64Bytes(json.at("binary").get<std::string>());
  }
  event.by = json.value("by", "");
  event.code = json.value("code", 0);
  event.reason = json.value("reason", "");
  event.status = json.value("status", 0);
  return event;
}

}  // namespace

std::string QqLobbyProcess::ProgramPath() { return DV_QQ_LOBBY_PROGRAM; }

QqLobbyProcess::QqLobbyProcess(const std::string& folder, const std::string& script,
                               const std::vector<std::string>& extraArgs) {
  folder_ = MakeStandInFolder(folder, "qqlobby");
  ReplaceFileWhole(folder_ + "/script.json", script);
  std::vector<std::string> args = {"--script", folder_ + "/script.json", "--log", folder_ + "/events.log",
                                   "--ready",  folder_ + "/ready"};
  // Extra arguments come after the fixed ones.
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  port_ = StartStandIn(process_, ProgramPath(), args, folder_ + "/ready");
}

QqLobbyProcess::~QqLobbyProcess() { Stop(); }

std::string QqLobbyProcess::url(const std::string& id) const {
  return "http://localhost:" + std::to_string(port_) + "/websocket/" + id;
}

// Re-reads and parses the whole log on each call, so the cost grows with the log and earlier
// events always come first.
std::vector<LobbyEvent> QqLobbyProcess::events() const {
  std::vector<LobbyEvent> events;
  for (const std::string& line : WholeLogLines(folder_ + "/events.log")) events.push_back(ParseLobbyLine(line));
  return events;
}

std::optional<LobbyEvent> QqLobbyProcess::WaitFor(const std::function<bool(const LobbyEvent&)>& wanted,
                                                  std::chrono::milliseconds deadline) const {
  return WaitForFirst<LobbyEvent>([this] { return events(); }, wanted, deadline);
}

std::optional<LobbyEvent> QqLobbyProcess::WaitFor(const std::string& event, const std::optional<std::string>& text,
                                                  std::chrono::milliseconds deadline) const {
  // An absent text matches any text; a given one must equal the event's text exactly, which for
  // binary events is the value set in ParseLobbyLine.
  return WaitFor([&](const LobbyEvent& e) { return e.event == event && (!text || e.text == *text); }, deadline);
}

void QqLobbyProcess::SetScript(const std::string& script) { ReplaceFileWhole(folder_ + "/script.json", script); }

std::optional<int> QqLobbyProcess::Stop() { return StopStandIn(process_); }

std::string LobbyScriptClosingOnGameExit(const nlohmann::json& loadSteps) {
  nlohmann::json rules = nlohmann::json::array();
  // An empty loadSteps adds no load rule, leaving only the game_exit rule.
  if (!loadSteps.empty()) rules.push_back({{"on", "load"}, {"steps", loadSteps}});
  rules.push_back({{"on", "message"}, {"cmd", "game_exit"}, {"steps", nlohmann::json::array({{{"close", 1000}}})}});
  return nlohmann::json{{"rules", rules}}.dump();
}

}  // namespace kit
