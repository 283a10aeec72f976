// A launcher's start reduced to its instance guard, for the guard's tests across processes.
//
//   guard_program REPORT [--gate=EVENT] [--relaunch=REPORT2] [anything else]
//
// Appends what happens to the file REPORT, one line each: "commandline TEXT", "waiting" (before
// the named gate event, when given, is set), "check RESULT multi 0|1", "box TYPE CAPTION TEXT",
// then either "forwarded" (exit 149) or "window HWND", "activate" and "record LENGTH TEXT" for
// what the window receives, and at the window's WM_CLOSE "stop 0|1" (and "relaunch 0|1" with
// REPORT2 as the new process's argument) before exit 0. Other arguments only lengthen the command
// line.
#include <fstream>
#include <string>

#include "core/base/guard/instance_guard.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace {

using GAMELAUNCHER::InstanceGuard;

constexpr UINT kActivateMessage = 0x502;
constexpr UINT kRecordMessage = 0x503;
constexpr DWORD kGateDeadlineMs = 30000;
constexpr DWORD kStopWaitMs = 3000;
constexpr int kSecondInstanceExit = 149;

std::string reportPath;
InstanceGuard* guard = nullptr;

void Report(const std::string& line) { std::ofstream(reportPath, std::ios::app) << line << '\n'; }

std::string Option(int argc, char** argv, const std::string& name) {
  const std::string prefix = "--" + name + "=";
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(prefix, 0) == 0) return argument.substr(prefix.size());
  }
  return "";
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kActivateMessage:
      Report("activate");
      return 0;
    case kRecordMessage:
      for (const auto& record : guard->TakeCommandRecords()) {
        Report("record " + std::to_string(record.length) + " " + GAMELAUNCHER::CommandRecordText(record));
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND CreateGuardWindow() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = L"GuardProgramWindow";
  if (!RegisterClassExW(&windowClass)) return nullptr;
  return CreateWindowExW(0, L"GuardProgramWindow", L"guard program", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                         nullptr, nullptr, nullptr);
}

void WaitAtGate(const std::string& name) {
  if (name.empty()) return;
  HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, GAMELAUNCHER::Utf8ToWide(name).c_str());
  Report("waiting");
  if (gate) {
    WaitForSingleObject(gate, kGateDeadlineMs);
    CloseHandle(gate);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  reportPath = argv[1];
  Report(std::string("commandline ") + GetCommandLineA());
  win32_standin::SetMessageBoxHandler([](const win32_standin::MessageBoxRequest& box) {
    Report("box " + std::to_string(box.type) + " " + GAMELAUNCHER::WideToUtf8(box.caption) + " " +
           GAMELAUNCHER::WideToUtf8(box.text));
    return IDOK;
  });
  WaitAtGate(Option(argc, argv, "gate"));

  InstanceGuard instanceGuard(L"APP_PCGAMELAUNCHER", GAMELAUNCHER::GetExeDir());
  guard = &instanceGuard;
  const int checked = instanceGuard.Check();
  Report("check " + std::to_string(checked) + " multi " + (instanceGuard.multiOpen() ? "1" : "0"));
  if (checked < 0) {
    instanceGuard.ForwardToFirstInstance();
    Report("forwarded");
    return kSecondInstanceExit;
  }

  HWND window = CreateGuardWindow();
  if (!window) return 3;
  instanceGuard.BindWindow(window, kActivateMessage, kRecordMessage);
  Report("window " + std::to_string(reinterpret_cast<ULONG_PTR>(window)));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);

  Report(std::string("stop ") + (instanceGuard.Stop(kStopWaitMs) ? "1" : "0"));
  const std::string relaunch = Option(argc, argv, "relaunch");
  if (!relaunch.empty()) {
    Report(std::string("relaunch ") + (instanceGuard.Relaunch(GAMELAUNCHER::Utf8ToWide(relaunch)) ? "1" : "0"));
  }
  return 0;
}
