// A partner hall's window for cross-process tests: the stand-in program (outside/halls/hall_window)
// run in a folder, with its handle for the launcher's "--winid" and the WM_COPYDATA messages it
// recorded.
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "windows.h"

namespace kit {

class HallWindowProcess {
 public:
  // Writes the script into the folder (none when empty) and starts the program there; throws
  // std::runtime_error when its window is not there by the deadline.
  explicit HallWindowProcess(const std::string& folder, const std::string& script = "",
                             std::chrono::milliseconds deadline = std::chrono::seconds(20));

  HWND hwnd() const { return hwnd_; }
  // The handle as the decimal text the launcher is given.
  std::string winId() const { return std::to_string(reinterpret_cast<uintptr_t>(hwnd_)); }
  ChildProcess& process() { return process_; }

  // The "CopyData" lines so far, without their process ids, in order.
  std::vector<nlohmann::json> CopyData() const;
  // At least count of them came by the deadline.
  bool WaitForCopyData(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
  // The window's thread stopped taking messages, as its script asked, by the deadline.
  bool WaitUntilHung(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
  // The record as written and each of the process's threads with its state and where it sleeps;
  // for a failure's message.
  std::string Describe() const;

 private:
  std::vector<nlohmann::json> Events(const std::string& name) const;

  std::string record_;
  ChildProcess process_;
  HWND hwnd_ = nullptr;
};

// The whole JSON lines of a stand-in's record (a writer may be in the middle of the last one);
// empty when there is no record.
std::vector<nlohmann::json> RecordLines(const std::string& path);

}  // namespace kit
