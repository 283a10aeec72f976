// Helpers of the window tests: a window class whose procedure records what it receives.
#pragma once

#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace window_test {

// Messages the recording procedure answers itself.
constexpr UINT kDouble = WM_APP + 1;       // returns wParam * 2
constexpr UINT kWhichThread = WM_APP + 2;  // returns the id of the thread that handled it

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;
  std::string payload;  // WM_COPYDATA
};

class MessageLog {
 public:
  void Add(Seen seen);
  std::vector<Seen> All();
  std::vector<Seen> Of(UINT message);
  std::vector<UINT> Numbers(HWND hwnd);
  size_t Count(UINT message);
  void Clear();

 private:
  std::mutex lock_;
  std::vector<Seen> seen_;
};

MessageLog& Log();
DWORD ThisThread();

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// "RecordingWindow", registered on first use with RecordingProc.
const wchar_t* RecordingClass();
HWND CreateMessageWindow();
HWND CreateTopLevel(const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW, HWND owner = nullptr);

// The top-level windows EnumWindows reports, front to back, of those given.
std::vector<HWND> ZOrderOf(const std::vector<HWND>& windows);

}  // namespace window_test
