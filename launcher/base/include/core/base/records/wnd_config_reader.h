// Reading res/data/custom.dat into a WndConfig. Channels differ only in which keys they read.
#pragma once

#include <string>

#include <json/value.h>

#include "core/base/records/wnd_config.h"

namespace GAMELAUNCHER {

// The keys a channel reads beyond the common ones (wnd_title, the three colours, wnd_rc,
// wnd_close_rc, wnd_mini_rc). A channel that skips wnd_visible always has a visible window.
struct WndConfigKeys {
  bool visible = true;     // wnd_visible
  bool links = false;      // service_url, join_url, wnd_btn_service_rc, wnd_btn_joinqq_rc
  bool loginPage = false;  // login_page_url
};

// Copies each key of the set that is present with the right type; others keep their value.
void ApplyWndConfig(const Json::Value& object, const WndConfigKeys& keys, WndConfig& config);

// Reads at most 4096 bytes of the file and applies its JSON object. False when nothing was read or
// the text is not a JSON object; the config is then unchanged.
bool ReadWndConfigFile(const std::wstring& path, const WndConfigKeys& keys, WndConfig& config);

}  // namespace GAMELAUNCHER
