// Tells the partner hall's window about the launcher: type 1 "1" when the launcher ends after a
// login (or a login ends without a game), type 2 with the player's token once the game verified
// the player. The hall's handle comes from the command line's "--winid"; with none (0) nothing is
// sent.
//
// Thread rules: used on the UI thread. Each message waits for the hall window to handle it, but
// never longer than the reply limit, and not at all once the hall's thread is hung: a hall that
// stopped answering never freezes the launcher, at exit too.
#pragma once

#include <chrono>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

class HallWindowMessenger {
 public:
  static constexpr std::chrono::milliseconds kReplyLimit{5000};

  explicit HallWindowMessenger(std::chrono::milliseconds replyLimit = kReplyLimit) : replyLimit_(replyLimit) {}

  // The handle as decimal text; 0 for an empty text or one that is not a number.
  void SetHallWnd(const std::wstring& winId);
  HWND hallWnd() const { return hallWnd_; }

  // Both answer true, as the hall's answer changes nothing; a message the hall did not take in
  // time is logged.
  bool NotifyExit();
  bool SendText(const std::wstring& text);

 private:
  void Send(int32_t type, const std::wstring& text);

  HWND hallWnd_ = nullptr;
  std::chrono::milliseconds replyLimit_;
};

}  // namespace GAMELAUNCHER
