/*
 * Keeps at most one settings window. Show reuses an open one and builds a new one only after the
 * last has reported itself closed.
 */
#include "channels/shared/hall_settings/hall_settings.h"

#include <utility>

#include "support/shell/window_front.h"

namespace GAMELAUNCHER {

HallSettings::~HallSettings() {
  // A window that is already gone is not destroyed again; an open one is destroyed before the
  // unique_ptr deletes the object.
  if (window_ && !window_->closed()) DestroyWindow(window_->GetHWND());
}

bool HallSettings::Show(HWND parent, AppServices& host, std::shared_ptr<GameConfig> config,
                        std::function<void()> reloadLoginPage) {
  ForgetClosed();
  if (!window_) {
    auto window = std::make_unique<HallSettingsWnd>(std::move(config), host, std::move(reloadLoginPage));
    // If Create fails, the new object is dropped and window_ stays as ForgetClosed left it.
    if (window->Create(parent, L"设置", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0) == nullptr) return false;
    window_ = std::move(window);
  }
  window_->CenterWindow();
  BringWindowToFront(window_->GetHWND(), false);
  return true;
}

void HallSettings::Close() {
  ForgetClosed();
  if (window_) window_->Close(1);
}

void HallSettings::ForgetClosed() {
  if (window_ && window_->closed()) window_.reset();
}

}  // namespace GAMELAUNCHER
