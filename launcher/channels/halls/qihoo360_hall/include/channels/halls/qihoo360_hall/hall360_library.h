// The 360 game hall's library "360GameLauncher.dll", beside the executable: the player's
// authentication for the game's window, the hall's payment page and the hall reopened at the end.
// It is loaded on first use and kept until the object goes (with the channel state, after the
// exit's reopening); a library that cannot be loaded is tried again at the next use. Each call
// looks its own export up, so a library lacking one export still serves the others.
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

  // The hall's answer for the window; none when the library or the export cannot be used.
  std::optional<int> UserAuthentic(HWND gameWnd);
  // False when the library or the export cannot be used.
  bool OpenPayUrl(const std::string& url);
  bool Open360Game();

 private:
  // The export of the library, loaded unless it is; null (and logged) when either is missing.
  template <typename Fn>
  Fn Find(const char* exportName);

  const std::wstring path_;
  PartnerLibrary library_;
};

}  // namespace GAMELAUNCHER
