/*
 * Gives each thread a hidden message window through which its tasks run and its I/O completions
 * are polled. kRunTaskMessage runs a task at once or, with a positive delay, arms a timer whose id
 * is the task id; when the timer fires it is killed and the task runs. A separate timer,
 * kIoPollingTimer, ticks every 10 ms to let queued completion routines run, and stops once no
 * request has come within the thread's idle limit. Window properties hold the polling flag and the
 * tick of the last request.
 */
#include "tasks/hidden_window.h"

#include <chrono>
#include <mutex>

#include "core/base/tasks/thread_timer.h"
#include "tasks/runner_tables.h"

namespace GAMELAUNCHER {
namespace tasks_internal {
namespace {

constexpr const wchar_t* kPollingProperty = L"COMPLETE_TIMER";
constexpr const wchar_t* kRequestTickProperty = L"IO_TIME";
constexpr UINT kIoPollingPeriodMs = 10;

std::chrono::milliseconds IoIdleLimitOfThisThread() {
  RunnerTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  auto it = tables.windows.find(GetCurrentThreadId());
  // Threads with no entry in the runner tables use the default idle limit.
  return it == tables.windows.end() ? ThreadTimer::kDefaultIoIdleLimit : it->second.ioIdleLimit;
}

void StopIoPolling(HWND hwnd) {
  KillTimer(hwnd, kIoPollingTimer);
  RemovePropW(hwnd, kPollingProperty);
  RemovePropW(hwnd, kRequestTickProperty);
}

void StartIoPolling(HWND hwnd) {
  // Each request renews the tick, even while polling is already on, which pushes back the stop.
  SetPropW(hwnd, kRequestTickProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GetTickCount())));
  // When polling is already on, only the tick is renewed and no second timer is set.
  if (reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kPollingProperty)) == 1) return;
  SetTimer(hwnd, kIoPollingTimer, kIoPollingPeriodMs, nullptr);
  SetPropW(hwnd, kPollingProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(1)));
}

// One alertable look at the owner's completion routines; polling goes on while they keep coming
// or the last request is recent.
void IoPollingTick(HWND hwnd) {
  // Completion routines ran, so polling continues without checking how long it has been idle.
  if (SleepEx(0, TRUE) == WAIT_IO_COMPLETION) return;
  auto requested = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kRequestTickProperty)));
  // Unsigned subtraction keeps the span right across the tick counter's wrap: a request at
  // 0xFFFFFFF0 seen at 0x10 gives 32 ms.
  std::chrono::milliseconds idle(static_cast<DWORD>(GetTickCount() - requested));
  if (idle > IoIdleLimitOfThisThread()) StopIoPolling(hwnd);
}

LRESULT CALLBACK HiddenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunTaskMessage:
      // A delay of zero or less runs the task now on this thread. A positive delay arms a timer
      // keyed by the task id, and posting the same id again resets that timer.
      if (lParam <= 0) {
        ThreadTimer::RunTask(static_cast<std::uint32_t>(wParam));
      } else {
        SetTimer(hwnd, wParam, static_cast<UINT>(lParam), nullptr);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kIoPollingTimer) {
        IoPollingTick(hwnd);
      } else {
        // The timer is killed before the task runs, so each delayed post runs the task once.
        KillTimer(hwnd, wParam);
        ThreadTimer::RunTask(static_cast<std::uint32_t>(wParam));
      }
      return 0;
    case kStopTimerMessage:
      KillTimer(hwnd, wParam);
      return 0;
    case ThreadTimer::kStartIoPolling:
      StartIoPolling(hwnd);
      return 0;
    case kDestroyWindowMessage:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // The properties are removed before the window goes; the message then still reaches
      // DefWindowProcW.
      RemovePropW(hwnd, kPollingProperty);
      RemovePropW(hwnd, kRequestTickProperty);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool EnsureClassRegistered(HINSTANCE instance) {
  // Two threads making their first windows at once must not both register.
  static std::mutex registering;
  std::lock_guard<std::mutex> guard(registering);
  WNDCLASSEXW existing{};
  // A class registered earlier, by any thread, is reused.
  if (GetClassInfoExW(instance, ThreadTimer::kWindowClass, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HiddenWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = ThreadTimer::kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

HWND CreateHiddenWindow() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!EnsureClassRegistered(instance)) return nullptr;
  // A 1x1 window that is never shown. It belongs to the calling thread, whose message loop must
  // dispatch its messages.
  return CreateWindowExW(0, ThreadTimer::kWindowClass, nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
}

}  // namespace tasks_internal
}  // namespace GAMELAUNCHER
