#include "kit/hall_window_process.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "kit/temp_world.h"
#include "kit/wait.h"

namespace kit {
namespace {

// Each thread of a process: its id, its state and where in the kernel it sleeps.
std::string ThreadStates(pid_t pid) {
  std::string states;
  std::error_code error;
  // The error_code form yields an empty loop if the process or its task folder is gone, which ends
  // in "no threads".
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    const std::string stat = ReadFile(task.path() / "stat");
    // The command name in stat is in parentheses and may itself hold spaces or ')', so the last
    // ')' is used; the state letter sits two characters after it, as "S" in "123 (a b) S 1 ...".
    const size_t close = stat.rfind(')');
    states += task.path().filename().string() + " " + (close == std::string::npos ? "?" : stat.substr(close + 2, 1)) +
              " " + ReadFile(task.path() / "wchan") + "\n";
  }
  return states.empty() ? "no threads\n" : states;
}

ChildProcess StartHallWindow(const std::string& folder, const std::string& script) {
  std::filesystem::create_directories(folder);
  // An empty script writes no file.
  if (!script.empty()) std::ofstream(folder + "/hall_window.script", std::ios::binary) << script;
  return ChildProcess::Start(DV_HALL_WINDOW_PROGRAM, {folder});
}

}  // namespace

std::vector<nlohmann::json> RecordLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  const std::string text = ReadFile(path);
  // Only newline-ended lines are parsed, so a last line still being written is skipped; a
  // malformed complete line makes parse throw.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
  }
  return lines;
}

HallWindowProcess::HallWindowProcess(const std::string& folder, const std::string& script,
                                     std::chrono::milliseconds deadline)
    : record_(folder + "/hall_window.record"), process_(StartHallWindow(folder, script)) {
  // The wait ends early if the child exits; the second check then turns an exit before any window
  // into the same error as a timeout.
  if (!WaitUntil([this] { return !Events("Window").empty() || !process_.running(); }, deadline) ||
      Events("Window").empty()) {
    throw std::runtime_error("the hall window did not open");
  }
  // The handle is recorded as an unsigned integer and cast back to HWND.
  hwnd_ = reinterpret_cast<HWND>(Events("Window").front().at("hwnd").get<uintptr_t>());
}

std::vector<nlohmann::json> HallWindowProcess::Events(const std::string& name) const {
  std::vector<nlohmann::json> events;
  for (nlohmann::json& line : RecordLines(record_)) {
    if (line.value("event", "") != name) continue;
    line.erase("pid");
    events.push_back(std::move(line));
  }
  return events;
}

std::vector<nlohmann::json> HallWindowProcess::CopyData() const { return Events("CopyData"); }

bool HallWindowProcess::WaitForCopyData(size_t count, std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return CopyData().size() >= count; }, deadline);
}

std::string HallWindowProcess::Describe() const {
  return "the hall's record:\n" + ReadFile(record_) + "its threads:\n" + ThreadStates(process_.pid());
}

bool HallWindowProcess::WaitUntilHung(std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return !Events("Hung").empty(); }, deadline);
}

}  // namespace kit
