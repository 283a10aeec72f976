// QR login and QR payment of the mobile-game channel: the code's status polls and the pay window.
#include <json/value.h>

#include <ctime>
#include <utility>

#include "channels/home/mobile_game/mobile_game_channel_state.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Only this action is handled here; HandleAcMsg passes every other action on to
// CommonChannelState.
constexpr char kPayOrderAction[] = "payorder_qrstatus";

// False for a null handle, a destroyed window or a hidden one; PayQr and HandleAcMsg use it to
// tell a live pay window from a stale one.
bool ShowsOnScreen(HWND window) { return window != nullptr && IsWindow(window) && IsWindowVisible(window); }

}  // namespace

void MobileGameChannelState::OnQRCodeRequest(const PageReply& reply) {
  // The /qr/index reply goes to OnQrIndexReply together with the page callback, which is later
  // handed the login result.
  PostAccount("/qr/index", BaseParams(true), config->brandSdkAppKey, reply, true,
              [this](const std::string& answer, const PageReply& page) { OnQrIndexReply(answer, page); });
}

void MobileGameChannelState::OnQrIndexReply(const std::string& reply, const PageReply& page) {
  Json::Value root;
  std::string qrCodeId;
  int32_t status = -1;
  if (ParseJsonObject(reply, root)) {
    JsonInt32(JsonMember(root, "status"), status);
    CopyJsonString(JsonMember(root, "data"), "qrcode_id", qrCodeId);
  }
  // A reply that does not parse leaves status at -1, so only an object with status 0 starts a
  // poll; anything else is logged with secrets masked.
  if (status != 0) {
    WriteLog(L"[mobilegame hall] qr login error: %s", Utf8ToWide(MaskSecrets(reply)).c_str());
    return;
  }
  // The result arrives on the poll's worker: a reply that is not a JSON object is dropped, and any
  // other is tagged qr_check_ret = 1 and run through toUi with OnLoginResult and then the page
  // callback.
  StartQrPoll(QrKind::kLogin, qrCodeId, [this, page, toUi = HandToUi()](const std::string& result) {
    Json::Value marked;
    if (!ParseJsonObject(result, marked)) return;
    marked["qr_check_ret"] = 1;
    const std::string text = WriteCompactJson(marked);
    toUi([this, page, text] {
      OnLoginResult(text, false);
      if (page) page(text);
    });
  });
}

bool MobileGameChannelState::StartQrPoll(QrKind kind, const std::string& qrCodeId, MobileGameQrPoll::Result result) {
  const std::string scanType = kind == QrKind::kLogin ? "login" : "pay";
  const int limit = kind == QrKind::kLogin ? kMobileGameQrLoginLimitSeconds : kMobileGameQrPayLimitSeconds;
  const std::string url = config->brandSdkUrl + "/qr/check";
  const std::string appId = config->brandSdkAppId;
  const std::string appKey = config->brandSdkAppKey;
  // Everything is copied in because the query runs on the poll's worker after this call returns;
  // ts is read on each call, so every request is signed afresh.
  auto query = [url, appId, appKey, qrCodeId, scanType](const std::atomic<bool>& stop) {
    PageFormParams params{{"app_id", appId},
                            {"id", qrCodeId},
                            {"scan_type", scanType},
                            {"ts", std::to_string(static_cast<long long>(std::time(nullptr)))},
                            {"sign", ""}};
    // The sign entry is listed empty and SignPageForm is given the app key to fill it.
    SignPageForm(params, appKey);
    return PostMobileGameForm(url, params, stop);
  };
  auto poll = std::make_unique<MobileGameQrPoll>(limit, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            kMobileGameQrPollInterval),
                                                 std::move(query), std::move(result));
  std::unique_ptr<MobileGameQrPoll> replaced;
  // Started before pollLock_ is taken; the poll is stored even if Start fails, and the caller gets
  // that result.
  const bool started = poll->Start();
  {
    std::lock_guard<std::mutex> lock(pollLock_);
    std::unique_ptr<MobileGameQrPoll>& slot = kind == QrKind::kLogin ? loginPoll_ : payPoll_;
    // Each kind has one slot, so at most one poll per kind is kept; the poll it held moves to
    // replaced.
    replaced = std::exchange(slot, std::move(poll));
  }
  if (replaced) {
    // The shared_ptr makes the lambda that owns the old poll copyable; dropping it runs the
    // destructor that joins the poll's worker.
    replaced->Stop();
    // Its query may still be on the network: a worker waits for it, not the UI thread.
    StartWorker([retired = std::shared_ptr<MobileGameQrPoll>(std::move(replaced))]() mutable { retired.reset(); });
  }
  return started;
}

bool MobileGameChannelState::SetStopFlag(bool stop) {
  // Stop runs under pollLock_, so StartQrPoll cannot swap a slot meanwhile; passing false only
  // clears the flag and restarts nothing. The old flag value is returned.
  std::lock_guard<std::mutex> lock(pollLock_);
  if (stop) {
    if (loginPoll_) loginPoll_->Stop();
    if (payPoll_) payPoll_->Stop();
  }
  const bool previous = stopping_polls_;
  stopping_polls_ = stop;
  return previous;
}

void MobileGameChannelState::PayQr(const Json::Value& params, const std::string& order) {
  // An open, visible window blocks a second payment; a closed or hidden one is torn down, its poll
  // first, and replaced.
  if (payWnd_) {
    if (payWnd_->opened() && ShowsOnScreen(payWnd_->GetHWND())) {
      WriteLog(L"%s", L"[mobilegame hall] The current payment window already exists!");
      return;
    }
    // The old window's poll ends before the window goes, so it never reports to a deleted one.
    std::unique_ptr<MobileGameQrPoll> oldPoll;
    {
      std::lock_guard<std::mutex> lock(pollLock_);
      oldPoll = std::move(payPoll_);
    }
    // The reset joins the old poll's worker on this thread, so it can wait for a query in flight.
    oldPoll.reset();
    if (IsWindow(payWnd_->GetHWND())) {
      // WM_CLOSE with wParam 1 runs the window's OnClose, which stops the polls and may report a
      // pay state; DestroyWindow is used only if the window outlives that.
      SendMessageW(payWnd_->GetHWND(), WM_CLOSE, 1, 0);
      if (IsWindow(payWnd_->GetHWND())) DestroyWindow(payWnd_->GetHWND());
    }
    payWnd_.reset();
  }
  std::string productName;
  std::string price;
  CopyJsonString(params, "product_name", productName);
  CopyJsonString(params, "price", price);
  // Closing the window stops every poll through SetStopFlag(true), and its pay events reach the
  // game through the host; the image file stem is opId_gameId.
  payWnd_ = std::make_unique<MobileGameQrPayWnd>(
      [this] { SetStopFlag(true); },
      [this](const std::string& event) { host().PostGameEvent(event); },
      config->opId + "_" + config->gameId);
  payWnd_->Open(host().GetGameWnd(), Utf8ToWide(config->gameName));
  payWnd_->SetProductInfo(Utf8ToWide(productName), Utf8ToWide(price));
  StartPayQr(order);
}

void MobileGameChannelState::StartPayQr(const std::string& order) {
  if (!payWnd_ || payWnd_->GetHWND() == nullptr) {
    WriteLog(L"%s", L"[mobilegame hall] pay qr wnd is null!");
    return;
  }
  Json::Value root;
  std::string qrCodeId;
  std::string pngUrl;
  int32_t status = -1;
  // Both ids come only from a reply shaped like
  // {"status":0,"data":{"qrcode_id":"a1","qrcode":{"png":"<url>"}}}; anything else leaves one
  // empty and the window is closed by a posted message.
  if (ParseJsonObject(order, root) && JsonInt32(JsonMember(root, "status"), status) && status == 0 &&
      JsonMember(JsonMember(root, "data"), "qrcode").isObject()) {
    CopyJsonString(JsonMember(root, "data"), "qrcode_id", qrCodeId);
    CopyJsonString(JsonMember(JsonMember(root, "data"), "qrcode"), "png", pngUrl);
  }
  const HWND window = payWnd_->GetHWND();
  if (qrCodeId.empty() || pngUrl.empty()) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    WriteLog(L"[mobilegame hall] pay qr data maybe empty: %s", Utf8ToWide(MaskSecrets(order)).c_str());
    return;
  }
  // Clears the flag that an earlier window's close set, before the new poll starts.
  SetStopFlag(false);
  // The callback holds only the window's pay-state sink, which posts to the UI thread; any reply
  // without status 0 shows the failed page.
  StartQrPoll(QrKind::kPay, qrCodeId, [payState = payWnd_->PayStateSink()](const std::string& result) {
    const bool paid = IsMobileGameQrConfirmed(result);
    if (!paid) WriteLog(L"[mobilegame hall] pay qr check data error: %s", Utf8ToWide(MaskSecrets(result)).c_str());
    payState(paid ? MobileGameQrPayWnd::kPaid : MobileGameQrPayWnd::kFailed);
  });
  payWnd_->SetQrImage(pngUrl);
}

void MobileGameChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  WriteLog(L"[mobilegame hall] HandleAcMsg params: %s", Utf8ToWide(MaskSecrets(paramsJson)).c_str());
  if (action != kPayOrderAction) {
    CommonChannelState::HandleAcMsg(action, paramsJson);
    return;
  }
  Json::Value root;
  int32_t status = 0;
  // Status stays 0 when params.status is missing or the text does not parse; 1 means paid and any
  // other positive value failed, so {"params":{"status":2}} shows the failed page.
  if (ParseJsonObject(paramsJson, root)) JsonInt32(JsonMember(JsonMember(root, "params"), "status"), status);
  if (!payWnd_ || !payWnd_->opened()) return;
  const HWND window = payWnd_->GetHWND();
  // A visible window with a positive status stops the polls and shows the result; otherwise a
  // window that still exists is closed with wParam 1.
  if (ShowsOnScreen(window) && status > 0) {
    SetStopFlag(true);
    payWnd_->PayStateSink()(status == 1 ? MobileGameQrPayWnd::kPaid : MobileGameQrPayWnd::kFailed);
    return;
  }
  if (IsWindow(window)) PostMessageW(window, WM_CLOSE, 1, 0);
}

}  // namespace GAMELAUNCHER
