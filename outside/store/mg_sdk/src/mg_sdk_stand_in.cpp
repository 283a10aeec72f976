#include "mg_sdk_stand_in.h"

#include <cstdint>
#include <utility>

#include "common/script_file.h"

namespace mg_sdk {
namespace {

const char* const kAnswerMembers[] = {"setup", "login", "antiAddiction", "store", "isRating", "ratingView"};

MgAnswer ParseAnswer(const nlohmann::json& value, const std::string& where) {
  browser_stand_in::ScriptObject object(value, where, {"text", "afterMs", "thread"});
  MgAnswer answer;
  answer.text = object.Text("text", "");
  answer.after = std::chrono::milliseconds(object.Int("afterMs", 0));
  const std::string thread = object.Text("thread", "own");
  if (thread != "own" && thread != "caller") throw browser_stand_in::ScriptError(where + ".thread: own or caller");
  answer.ownThread = thread == "own";
  return answer;
}

MgFlood ParseFlood(const nlohmann::json& value) {
  browser_stand_in::ScriptObject object(value, "flood", {"from", "events", "text", "gapUs"});
  MgFlood flood;
  flood.from = object.Text("from", "SetupAsync");
  for (const nlohmann::json& event : object.Array("events")) {
    if (!event.is_string()) throw browser_stand_in::ScriptError("flood.events: texts");
    flood.events.push_back(event.get<std::string>());
  }
  flood.text = object.Text("text", "");
  flood.gap = std::chrono::microseconds(object.Int("gapUs", 0));
  return flood;
}

}  // namespace

MgScript ParseMgScript(const nlohmann::json& script) {
  std::set<std::string> known(std::begin(kAnswerMembers), std::end(kAnswerMembers));
  known.insert("bubble");
  known.insert("flood");
  browser_stand_in::ScriptObject object(script, "script", known);
  MgScript parsed;
  parsed.bubble = object.Bool("bubble", false);
  if (object.Has("flood")) parsed.flood = ParseFlood(object.Object("flood"));
  for (const char* member : kAnswerMembers) {
    if (object.Has(member)) parsed.answers[member] = ParseAnswer(object.Object(member), member);
  }
  return parsed;
}

MgSdkStandIn::MgSdkStandIn(MgScript script, browser_stand_in::Record record)
    : script_(std::move(script)), record_(std::move(record)) {}

MgSdkStandIn::~MgSdkStandIn() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopped_ = true;
    threads.swap(threads_);
  }
  stopping_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void MgSdkStandIn::Register(const std::string& event, MgCallback callback) {
  record_.Write({{"call", event}});
  std::lock_guard<std::mutex> hold(lock_);
  callbacks_[event] = callback;
}

MgCallback MgSdkStandIn::CallbackOf(const std::string& event) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = callbacks_.find(event);
  return found == callbacks_.end() ? nullptr : found->second;
}

void MgSdkStandIn::Call(const std::string& name, const char* text,
                        const std::vector<std::pair<std::string, std::string>>& answers) {
  nlohmann::json line{{"call", name}};
  if (text) line["text"] = browser_stand_in::NarrowText(text);
  record_.Write(line);
  if (script_.flood && script_.flood->from == name) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!stopped_ && !std::exchange(flooding_, true)) threads_.emplace_back([this] { Flood(); });
  }
  for (const auto& [member, event] : answers) {
    auto found = script_.answers.find(member);
    if (found == script_.answers.end()) continue;
    if (!found->second.ownThread) {
      Answer(member, event, "caller");
      continue;
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (stopped_) return;
    const std::chrono::milliseconds after = found->second.after;
    threads_.emplace_back([this, member = member, event = event, after] {
      {
        std::unique_lock<std::mutex> wait(lock_);
        if (stopping_.wait_for(wait, after, [this] { return stopped_; })) return;
      }
      Answer(member, event, "own");
    });
  }
}

void MgSdkStandIn::Answer(const std::string& member, const std::string& event, const std::string& thread) {
  const std::string& text = script_.answers.at(member).text;
  MgCallback callback = CallbackOf(event);
  record_.Write({{"answer", event}, {"text", text}, {"thread", thread}, {"registered", callback != nullptr}});
  if (callback) callback(text.c_str());
}

}  // namespace mg_sdk

namespace mg_sdk {

void MgSdkStandIn::Flood() {
  const MgFlood& flood = *script_.flood;
  record_.Write({{"flood", "started"}});
  std::uint64_t calls = 0;
  for (;;) {
    for (const std::string& event : flood.events) {
      if (MgCallback callback = CallbackOf(event)) {
        callback(flood.text.c_str());
        ++calls;
      }
    }
    std::unique_lock<std::mutex> wait(lock_);
    if (stopping_.wait_for(wait, flood.gap, [this] { return stopped_; })) break;
  }
  record_.Write({{"flood", "ended"}, {"calls", calls}});
}

}  // namespace mg_sdk
