#include "channels/home/dravonpc/dravonpc_qr_pay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <utility>

#include "channels/home/dravonpc/dravonpc_qr_pay_wnd.h"
#include "channels/home/dravonpc/dravonpc_settings.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Removes the file unless it was handed on.
struct ImageFile {
  std::string path;
  ~ImageFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? std::string(folder) + "/" : std::string("/tmp/");
}

// The image in a new file only this user may read; "" when it cannot be made or written.
std::string WritePrivateImage(const std::string& namePrefix, const std::string& bytes) {
  std::string path = TempFolder() + namePrefix + "_qrpayinfo_" + std::to_string(std::time(nullptr)) + "_XXXXXX.png";
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return "";
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (!written) {
    unlink(path.c_str());
    return "";
  }
  return path;
}

}  // namespace

DravonPcQrPay::DravonPcQrPay(std::string namePrefix) : namePrefix_(std::move(namePrefix)) {}

DravonPcQrPay::~DravonPcQrPay() {
  downloads_.StopAll();
  // At the launcher's exit no loop handles a close any more: the window goes now, and its image
  // with it.
  if (window_ != nullptr) DestroyWindow(window_->GetHWND());
}

void DravonPcQrPay::Show(HWND owner, const std::string& imageUrl) {
  Close();
  auto* window = new DravonPcQrPayWnd([this](DravonPcQrPayWnd* gone) {
    if (window_ == gone) window_ = nullptr;
  });
  if (!window->Open(owner)) {
    delete window;
    return;
  }
  window_ = window;
  const int request = ++request_;
  if (!IsWebAddress(imageUrl)) {
    WriteLog(L"%s", L"[DravonPC hall] qr image address is no web address.");
    return;
  }
  const UiTaskPoster poster = tasks_.poster();
  downloads_.Start([this, poster, imageUrl, request, prefix = namePrefix_](const StopSignal& stop) {
    std::string bytes;
    HttpClient client;
    client.SetPostCancelCheck([&stop] { return stop.requested(); });
    const int result = client.Get(imageUrl, bytes, L"", "", kDravonPcQrTimeoutSeconds);
    // A newer window's image replaced it, or the payment goes.
    if (stop.requested()) return;
    auto image = std::make_shared<ImageFile>();
    if (result == 0 && !bytes.empty()) image->path = WritePrivateImage(prefix, bytes);
    if (image->path.empty()) {
      WriteLog(L"[DravonPC hall] download qr image failed(%d): %s", result, Utf8ToWide(imageUrl).c_str());
      return;
    }
    poster.Post([this, request, image] { OnImage(request, std::exchange(image->path, "")); });
  });
}

void DravonPcQrPay::Close() {
  if (window_ != nullptr) window_->CloseWindow();
}

void DravonPcQrPay::OnImage(int request, const std::string& path) {
  if (window_ == nullptr || request != request_) {
    unlink(path.c_str());
    return;
  }
  window_->ShowImage(path);
}

}  // namespace GAMELAUNCHER
