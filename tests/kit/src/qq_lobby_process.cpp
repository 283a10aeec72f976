#include "kit/qq_lobby_process.h"

#include <openssl/evp.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "kit/temp_world.h"
#include "kit/wait.h"

namespace kit {
namespace {

using Json = nlohmann::json;

constexpr auto kLobbyStartDeadline = std::chrono::seconds(20);
constexpr auto kLobbyStopDeadline = std::chrono::seconds(20);

// Written whole and renamed over the old file, so the program never reads half a script.
void PutLobbyFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << content;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

std::string LobbyBase64Bytes(const std::string& text) {
  std::string bytes(3 * (text.size() / 4), '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) throw std::runtime_error("the lobby's event log holds bad base64");
  size_t padding = 0;  // the decoder counts padding as zero bytes
  for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) ++padding;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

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
    event.text = LobbyBase64Bytes(json.at("binary").get<std::string>());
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
  std::string pattern = folder + "/qqlobby-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + folder);
  folder_ = pattern;
  PutLobbyFile(folder_ + "/script.json", script);
  const std::string ready = folder_ + "/ready";
  std::vector<std::string> args = {"--script", folder_ + "/script.json", "--log", folder_ + "/events.log",
                                   "--ready",  ready};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  process_.emplace(ChildProcess::Start(ProgramPath(), args));
  WaitUntil([&] { return std::filesystem::exists(ready) || !process_->running(); }, kLobbyStartDeadline,
            std::chrono::milliseconds(1));
  const std::string port = ReadFile(ready);
  if (port.empty()) {
    const auto code = process_->running() ? std::nullopt : process_->Wait(std::chrono::milliseconds(0));
    throw std::runtime_error("the lobby program did not start" +
                             (code ? " (exit code " + std::to_string(*code) + ")" : std::string()));
  }
  port_ = std::stoi(port);
}

QqLobbyProcess::~QqLobbyProcess() { Stop(); }

std::string QqLobbyProcess::url(const std::string& id) const {
  return "http://localhost:" + std::to_string(port_) + "/websocket/" + id;
}

std::vector<LobbyEvent> QqLobbyProcess::events() const {
  std::istringstream log(ReadFile(folder_ + "/events.log"));
  std::vector<LobbyEvent> events;
  std::string line;
  while (std::getline(log, line)) {
    if (log.eof()) break;  // a line not yet ended is not yet whole
    events.push_back(ParseLobbyLine(line));
  }
  return events;
}

std::optional<LobbyEvent> QqLobbyProcess::WaitFor(const std::function<bool(const LobbyEvent&)>& wanted,
                                                  std::chrono::milliseconds deadline) const {
  std::optional<LobbyEvent> found;
  WaitUntil(
      [&] {
        for (const LobbyEvent& event : events()) {
          if (!wanted(event)) continue;
          found = event;
          return true;
        }
        return false;
      },
      deadline);
  return found;
}

std::optional<LobbyEvent> QqLobbyProcess::WaitFor(const std::string& event, const std::optional<std::string>& text,
                                                  std::chrono::milliseconds deadline) const {
  return WaitFor([&](const LobbyEvent& e) { return e.event == event && (!text || e.text == *text); }, deadline);
}

void QqLobbyProcess::SetScript(const std::string& script) { PutLobbyFile(folder_ + "/script.json", script); }

std::optional<int> QqLobbyProcess::Stop() {
  if (!process_) return std::nullopt;
  process_->Kill(SIGTERM);
  std::optional<int> code = process_->Wait(kLobbyStopDeadline);
  if (!code) {
    process_->Kill(SIGKILL);
    process_->Wait();
  }
  return code;
}

}  // namespace kit
