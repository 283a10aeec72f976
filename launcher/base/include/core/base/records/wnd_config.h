// The launcher window's customisation of an installation (res/data/custom.dat). The channel state
// fills it once and shares it read-only with the launcher window.
#pragma once

#include <cstdint>
#include <string>

#include "win32/rect.h"

namespace GAMELAUNCHER {

struct WndConfig {
  // 0: the launcher window is created hidden and the launcher works without showing it.
  int32_t wnd_visible = 1;
  std::wstring wnd_title;
  std::string service_url;     // UTF-8
  std::string join_url;        // UTF-8
  std::string login_page_url;  // UTF-8
  RECT wnd_rc{};               // screen pixels
  RECT wnd_close_rc{};         // skin coordinates, as the button rectangles below
  RECT wnd_mini_rc{};
  RECT wnd_btn_service_rc{};
  RECT wnd_btn_joinqq_rc{};
  // Toolkit colours, "#AARRGGBB", handed to the skin as they are.
  std::wstring progress_bg_color = L"#FF565656";
  std::wstring progress_fg1_color = L"#FF533b27";
  std::wstring progress_fg2_color = L"#FFccba82";
};

}  // namespace GAMELAUNCHER
