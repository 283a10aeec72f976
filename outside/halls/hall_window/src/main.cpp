// The hall window: a top-level window that records each WM_COPYDATA message it gets and, when its
// script says so, stops taking messages as a hung hall does (see README.md).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "common/record.h"
#include "common/script_file.h"
#include "copy_data_record.h"
#include "hall_script.h"
#include "windows.h"

namespace hall_window {
namespace {

constexpr wchar_t kWindowClass[] = L"DvHallWindow";
// Posted to itself after the last record the script lets through: the thread hangs once the
// sender of that record has its answer.
constexpr UINT kHangMessage = WM_APP + 1;

struct Hall {
  browser_stand_in::Record record;
  std::optional<int> hangAfterRecords;
  int records = 0;
};

Hall* HallOf(HWND hwnd) { return reinterpret_cast<Hall*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Takes no message again; the process ends when it is killed.
[[noreturn]] void Hang(const Hall& hall) {
  hall.record.Write({{"event", "Hung"}});
  for (;;) pause();
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Hall* hall = HallOf(hwnd);
  switch (message) {
    case WM_COPYDATA: {
      if (!hall) return FALSE;
      // A message already waiting when the last scripted one was taken is not taken either.
      if (hall->hangAfterRecords == hall->records) Hang(*hall);
      nlohmann::json line = DescribeCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      line["event"] = "CopyData";
      line["wParam"] = static_cast<uint64_t>(wParam);
      hall->record.Write(std::move(line));
      if (hall->hangAfterRecords == ++hall->records) PostMessageW(hwnd, kHangMessage, 0, 0);
      return TRUE;
    }
    case kHangMessage:
      if (hall) Hang(*hall);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

HWND OpenWindow(Hall& hall) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  HWND hwnd = CreateWindowExW(0, kWindowClass, L"Hall", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                              nullptr, nullptr, nullptr);
  if (hwnd) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&hall));
  return hwnd;
}

int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hall_window <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  Hall hall{browser_stand_in::Record(folder + "hall_window.record"), std::nullopt};
  HallScript script;
  try {
    script = ParseHallScript(browser_stand_in::ReadScriptFile(folder + "hall_window.script"));
  } catch (const browser_stand_in::ScriptError& error) {
    hall.record.Write({{"event", "ScriptError"}, {"error", error.what()}});
    std::fprintf(stderr, "hall_window: %s\n", error.what());
    return 2;
  }
  hall.hangAfterRecords = script.hangAfterRecords;
  if (script.hungAfter) {
    win32_standin::MessageLimits limits;
    limits.hungAfter = *script.hungAfter;
    win32_standin::SetMessageLimits(limits);
  }
  HWND hwnd = OpenWindow(hall);
  if (!hwnd) {
    hall.record.Write({{"event", "NoWindow"}, {"error", GetLastError()}});
    std::fprintf(stderr, "hall_window: cannot create the window\n");
    return 1;
  }
  const auto handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd));
  hall.record.Write({{"event", "Window"}, {"hwnd", handle}});
  std::printf("%llu\n", static_cast<unsigned long long>(handle));
  std::fflush(stdout);
  if (hall.hangAfterRecords == 0) Hang(hall);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  hall.record.Write({{"event", "Closed"}});
  return 0;
}

}  // namespace
}  // namespace hall_window

int main(int argc, char** argv) { return hall_window::Run(argc, argv); }
