// The QR payment of the Dravon PC hall: at most one payment window, over the game's window, and
// the download of its code image into a private temporary file (created 0600, never an existing
// name) on a worker of its own. Only web addresses are fetched. The image reaches the window on
// the UI thread, and only the window it was fetched for: an image for a window that has closed,
// or that arrives after this object went, is removed at once.
//
// Threads: UI thread; each download runs on a thread of its own. A new window's download stops the
// one before without waiting for it; the destructor stops them at once and joins them, and
// destroys the window with its image.
#pragma once

#include <memory>
#include <string>

#include "core/base/tasks/replacing_requests.h"
#include "core/base/tasks/ui_tasks.h"
#include "windows.h"

namespace GAMELAUNCHER {

class DravonPcQrPayWnd;

class DravonPcQrPay {
 public:
  // namePrefix starts the image files' names ("<op_id>_<game_id>").
  explicit DravonPcQrPay(std::string namePrefix);
  ~DravonPcQrPay();
  DravonPcQrPay(const DravonPcQrPay&) = delete;
  DravonPcQrPay& operator=(const DravonPcQrPay&) = delete;

  // Closes an open window, opens a new one owned by owner and fetches the image of the address.
  void Show(HWND owner, const std::string& imageUrl);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

 private:
  void OnImage(int request, const std::string& path);

  const std::string namePrefix_;
  UiTaskOwner tasks_;
  ReplacingRequests downloads_;
  DravonPcQrPayWnd* window_ = nullptr;
  int request_ = 0;
};

}  // namespace GAMELAUNCHER
