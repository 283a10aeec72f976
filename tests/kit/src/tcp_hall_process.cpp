#include "kit/tcp_hall_process.h"

#include "kit/stand_in_process.h"
#include "kit/wait.h"

namespace kit {
namespace {

using Json = nlohmann::json;

bool HasMembers(const Json& message, const Json& match) {
  if (!message.is_object()) return false;
  for (const auto& [key, value] : match.items()) {
    if (!message.contains(key) || message[key] != value) return false;
  }
  return true;
}

}  // namespace

std::string TcpHallProcess::VeltroveProgram() { return DV_VELTROVE_HALL_PROGRAM; }
std::string TcpHallProcess::R2GamesProgram() { return DV_R2GAMES_HALL_PROGRAM; }
std::string TcpHallProcess::DravonPcProgram() { return DV_DRAVONPC_HALL_PROGRAM; }

TcpHallProcess::TcpHallProcess(const std::string& program, const std::string& folder, const std::string& script) {
  folder_ = MakeStandInFolder(folder, "tcp_hall");
  ReplaceFileWhole(folder_ + "/script.json", script);
  port_ = StartStandIn(process_, program,
                       {"--script", folder_ + "/script.json", "--log", folder_ + "/events.log", "--ready",
                        folder_ + "/ready"},
                       folder_ + "/ready");
}

TcpHallProcess::~TcpHallProcess() { Stop(); }

std::vector<Json> TcpHallProcess::events() const {
  std::vector<Json> events;
  for (const std::string& line : WholeLogLines(folder_ + "/events.log")) events.push_back(Json::parse(line));
  return events;
}

std::vector<Json> TcpHallProcess::Received() const {
  std::vector<Json> received;
  for (const Json& event : events()) {
    if (event.value("event", "") != "message") continue;
    const std::string text = event.value("text", "");
    const Json message = Json::parse(text, nullptr, false);
    received.push_back(message.is_object() ? message : Json(text));
  }
  return received;
}

std::optional<Json> TcpHallProcess::WaitFor(const std::function<bool(const Json&)>& wanted,
                                            std::chrono::milliseconds deadline) const {
  return WaitForFirst<Json>([this] { return events(); }, wanted, deadline);
}

std::optional<Json> TcpHallProcess::FirstMessage(const Json& match) const {
  for (const Json& message : Received()) {
    if (HasMembers(message, match)) return message;
  }
  return std::nullopt;
}

std::optional<Json> TcpHallProcess::WaitForMessage(const Json& match, std::chrono::milliseconds deadline) const {
  std::optional<Json> found;
  WaitUntil([&] { return (found = FirstMessage(match)).has_value(); }, deadline);
  return found;
}

void TcpHallProcess::SetScript(const std::string& script) { ReplaceFileWhole(folder_ + "/script.json", script); }

std::optional<int> TcpHallProcess::Stop() { return StopStandIn(process_); }

}  // namespace kit
