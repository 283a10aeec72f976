/*
 * Sends each message to the hall window as a 528-byte HallCopyData record by WM_COPYDATA, type 1
 * for the exit notice and type 2 for text, each waiting no longer than the reply limit.
 */
#include "channels/shared/hall_messages/hall_window_messenger.h"

#include <cwchar>

#include "channels/shared/hall_messages/hall_copy_data.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

void HallWindowMessenger::SetHallWnd(const std::wstring& winId) {
  // wcstol gives 0 for empty or non-numeric text, which becomes a null handle that Send treats as
  // no hall.
  hallWnd_ = reinterpret_cast<HWND>(static_cast<intptr_t>(std::wcstol(winId.c_str(), nullptr, 10)));
}

bool HallWindowMessenger::NotifyExit() {
  Send(1, L"1");
  return true;
}

bool HallWindowMessenger::SendText(const std::wstring& text) {
  Send(2, text);
  return true;
}

void HallWindowMessenger::Send(int32_t type, const std::wstring& text) {
  if (!hallWnd_) return;
  HallCopyData payload = MakeHallCopyData(type, text);
  COPYDATASTRUCT data{};
  data.dwData = static_cast<ULONG_PTR>(type);
  data.cbData = sizeof payload;
  data.lpData = &payload;
  DWORD_PTR answer = 0;
  // The type also goes in dwData, and wParam carries the hall's own handle. A failed or timed-out
  // send is only logged.
  if (!SendMessageTimeoutW(hallWnd_, WM_COPYDATA, reinterpret_cast<WPARAM>(hallWnd_), reinterpret_cast<LPARAM>(&data),
                           SMTO_BLOCK | SMTO_ABORTIFHUNG, static_cast<UINT>(replyLimit_.count()), &answer)) {
    WriteLog(L"[hall] message %d not taken by the hall window (error %lu). ", type, GetLastError());
  }
}

}  // namespace GAMELAUNCHER
