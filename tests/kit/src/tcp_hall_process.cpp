#include "kit/tcp_hall_process.h"

#include <stdexcept>

#include "kit/stand_in_process.h"
#include "kit/wait.h"

namespace kit {
namespace {

using Json = nlohmann::json;

struct TcpHallProgram {
  const char* hall;
  const char* program;
};

// Written by the build from the stand-ins it found.
constexpr TcpHallProgram kTcpHallPrograms[] = {
#include "tcp_hall_programs.inc"
};

// Matches on top-level keys only, using JSON equality, and an empty match accepts any object. For
// example, {"a":1,"b":2} matches {"a":1} but not {"a":"1"}.
bool HasMembers(const Json& message, const Json& match) {
  if (!message.is_object()) return false;
  for (const auto& [key, value] : match.items()) {
    if (!message.contains(key) || message[key] != value) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> TcpHallProcess::Halls() {
  std::vector<std::string> halls;
  for (const TcpHallProgram& known : kTcpHallPrograms) halls.emplace_back(known.hall);
  return halls;
}

// Uses a linear search by exact name and throws std::invalid_argument for an unlisted hall.
std::string TcpHallProcess::Program(const std::string& hall) {
  for (const TcpHallProgram& known : kTcpHallPrograms) {
    if (hall == known.hall) return known.program;
  }
  throw std::invalid_argument("no TCP hall stand-in named " + hall);
}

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
  // Every complete line must be valid JSON, or Json::parse throws.
  for (const std::string& line : WholeLogLines(folder_ + "/events.log")) events.push_back(Json::parse(line));
  return events;
}

std::vector<Json> TcpHallProcess::Received() const {
  std::vector<Json> received;
  for (const Json& event : events()) {
    // value() returns its default for a missing key, so an event without "event" is skipped.
    if (event.value("event", "") != "message") continue;
    const std::string text = event.value("text", "");
    // Uses the non-throwing parse. Text that is not a JSON object, such as "ping" or "[1]", is
    // kept as a JSON string.
    const Json message = Json::parse(text, nullptr, false);
    received.push_back(message.is_object() ? message : Json(text));
  }
  return received;
}

std::optional<Json> TcpHallProcess::WaitFor(const std::function<bool(const Json&)>& wanted,
                                            std::chrono::milliseconds deadline) const {
  // Re-reads and re-parses the whole log on every poll.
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
  // The assignment inside the condition keeps the message that made it true. found stays empty
  // when the deadline passes.
  WaitUntil([&] { return (found = FirstMessage(match)).has_value(); }, deadline);
  return found;
}

void TcpHallProcess::SetScript(const std::string& script) { ReplaceFileWhole(folder_ + "/script.json", script); }

std::optional<int> TcpHallProcess::Stop() { return StopStandIn(process_); }

}  // namespace kit
