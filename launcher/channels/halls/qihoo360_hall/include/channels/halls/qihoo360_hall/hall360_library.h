// The 360 game hall's library "360GameLauncher.dll", beside the executable: the player's
// authentication for the game's window, the hall's payment page and the hall reopened at the end.
// It is loaded on first use, and kept until the object goes; a library that is missing, or lacks
// the authentication or the payment export, is tried again at the next use. Without the reopening
// export only that call is left out.
//
// Threads: UI thread.
#pragma once

#include <optional>
#include <string>

#include "support/system/partner_library.h"
#include "windows.h"

namespace GAMELAUNCHER {

using QhUserAuthenticFn = int (*)(HWND gameWnd);
using QhOpenPayUrlFn = void (*)(const char* url);
using QhOpen360GameFn = void (*)();

class Hall360Library {
 public:
  // path: the library's full path.
  explicit Hall360Library(std::wstring path) : path_(std::move(path)) {}

  // The hall's answer for the window; none when the library cannot be used.
  std::optional<int> UserAuthentic(HWND gameWnd);
  // False when the library cannot be used.
  bool OpenPayUrl(const std::string& url);
  // False also when the library lacks the export.
  bool Open360Game();

 private:
  // Loads the library unless it is loaded; false when it cannot be used.
  bool Ready();

  const std::wstring path_;
  PartnerLibrary library_;
};

}  // namespace GAMELAUNCHER
