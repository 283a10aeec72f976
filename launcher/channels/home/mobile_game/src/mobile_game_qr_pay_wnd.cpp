/*
 * A popup that shows the pay QR code. SetQrImage fetches the PNG on its own worker into a temp
 * file only this user can read, then on the UI thread shows it and swaps the loading page for the
 * code page. Pay results come in through PayStateSink, whose function posts to the UI thread and
 * is ignored after the window's final message. Each outcome becomes a one-line qr_paystate event
 * for the game: 0 paid, 101 failed, and on close 100 if the code was showing or 102 if nothing or
 * loading was. Closing also runs the stop-polls callback, and destruction joins the fetch and
 * deletes the image file.
 */
#include "channels/home/mobile_game/mobile_game_qr_pay_wnd.h"

#include <json/value.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/shared/page_login/owner_only_file.h"
#include "core/base/json/json_text.h"
#include "support/files/native_path.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kQrPayWndStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;
// Indexes of the qrpay_tablayout pages that SelectPage picks.
constexpr int kCodePage = 0;
constexpr int kLoadingPage = 1;
constexpr int kPaidPage = 2;
constexpr int kFailedPage = 3;

std::wstring TempFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  // GetTempPathW returns 0 on failure and the needed size when the buffer is too short, so both
  // cases fall back to C:\.
  if (length == 0 || length >= MAX_PATH) {
    WriteLog(L"[mobilegame hall] get qr tmp path error: %d", static_cast<int>(GetLastError()));
    return L"C:\\";
  }
  return folder;
}

// A new empty file for the image, readable by this user only, under a name no one can foresee in
// the shared temp folder; "" when none can be made.
std::wstring NewImageFile(const std::string& stem) {
  std::string path = NativePathOf(TempFolder());
  if (path.empty()) return L"";
  if (path.back() != '/') path += '/';
  // Example: stem op_g gives op_g_qrpayinfo_<seconds>_XXXXXX.png; mkstemps rewrites the six X's in
  // place and keeps the 4-character .png suffix.
  path += stem + "_qrpayinfo_" + std::to_string(static_cast<long long>(std::time(nullptr))) + "_XXXXXX.png";
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) {
    WriteLog(L"[mobilegame hall] create qr image file error: %d", errno);
    return L"";
  }
  // Only the name is kept; FetchQrImage writes the image into the file later.
  close(fd);
  return Utf8ToWide(path);
}

// Fetches the image into the file, readable by this user only; false when it could not be.
bool FetchQrImage(const std::string& url, const std::wstring& path) {
  HttpClient client;
  std::string image;
  // A non-OK status or an empty body counts as failure.
  if (client.Get(url, image, L"", "", static_cast<int>(kMobileGameRequestBound.count())) != kHttpOk || image.empty()) {
    return false;
  }
  const std::string native = NativePathOf(path);
  return !native.empty() && WriteOwnerOnlyFile(native, image);
}

}  // namespace

MobileGameQrPayWnd::MobileGameQrPayWnd(std::function<void()> stopPolls,
                                       std::function<void(const std::string&)> postGameEvent, std::string imageFileStem)
    : stopPolls_(std::move(stopPolls)),
      postGameEvent_(std::move(postGameEvent)),
      imageFileStem_(std::move(imageFileStem)),
      imageFetch_(OwnedWorkerSettings{L"mobile game QR image", std::chrono::milliseconds(2000), nullptr}) {}

// The fetch is stopped and joined before the file is deleted, so no worker is still writing it.
MobileGameQrPayWnd::~MobileGameQrPayWnd() {
  imageFetch_.RequestStop();
  imageFetch_.Join();
  if (!imagePath_.empty()) DeleteFileW(imagePath_.c_str());
}

void MobileGameQrPayWnd::Open(HWND parent, const std::wstring& gameName) {
  // opened_ is set before Create; the window stays hidden until SetQrImage centres and shows it.
  opened_ = true;
  gameName_ = gameName;
  Create(parent, L"\x652F\x4ED8\x4E2D\x5FC3", kQrPayWndStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT);
  ShowWindow(false);
}

void MobileGameQrPayWnd::InitWindow() {
  SetText(L"game_name_lable", L"\x6253\x5F00 <c #E44B52>" + gameName_ + L"</c> \x624B\x673A\x7AEF\x626B\x4E00\x626B\x652F\x4ED8");
}

void MobileGameQrPayWnd::SetText(const wchar_t* control, const std::wstring& text) {
  if (DuiLib::CControlUI* found = m_pm.FindControl(control)) found->SetText(text.c_str());
}

void MobileGameQrPayWnd::SelectPage(int page) {
  // The cast yields null when the control is missing or is not a tab layout, and then no page
  // changes.
  if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(m_pm.FindControl(L"qrpay_tablayout"))) tabs->SelectItem(page);
}

void MobileGameQrPayWnd::SetProductInfo(const std::wstring& productName, const std::wstring& price) {
  SetText(L"product_name_lable", L"\x5546\x54C1\x540D\x79F0\xFF1A" + productName);
  SetText(L"product_price_lable", L"\xA5" + price);
}

void MobileGameQrPayWnd::SetQrImage(const std::string& pngUrl) {
  payState_ = kLoading;
  SelectPage(kLoadingPage);
  // One temp file per window is reused by later calls; if none can be made, the path stays empty
  // and the fetch reports failure.
  if (imagePath_.empty()) imagePath_ = NewImageFile(imageFileStem_);
  const UiTaskPoster ui = uiTasks_.poster();
  const std::wstring path = imagePath_;
  imageFetch_.Start([this, ui, pngUrl, path] {
    const bool fetched = !path.empty() && FetchQrImage(pngUrl, path);
    if (!fetched) {
      WriteLog(L"[mobilegame hall] download qr png error: %s, path:%s", Utf8ToWide(pngUrl).c_str(), path.c_str());
    }
    // The result is posted back to the UI thread and dropped once the window has had its final
    // message.
    ui.Post([this, fetched] {
      if (opened_) OnImageFetched(fetched);
    });
  });
  CenterWindow();
  ShowWindow(true, true);
}

void MobileGameQrPayWnd::OnImageFetched(bool fetched) {
  // Joins the worker, whose last step was posting this task.
  imageFetch_.Join();
  // On failure the loading page stays and payState_ stays kLoading, so a later close reports 102.
  if (!fetched) return;
  if (DuiLib::CControlUI* image = m_pm.FindControl(L"qrshow_ctrl")) image->SetBkImage(imagePath_.c_str());
  payState_ = kCodeShown;
  SelectPage(kCodePage);
}

// Callable off the UI thread, as the pay poll does; it only posts, and the state is applied on the
// UI thread while the window is open.
std::function<void(int state)> MobileGameQrPayWnd::PayStateSink() {
  return [ui = uiTasks_.poster(), this](int state) {
    ui.Post([this, state] {
      if (opened_) OnPayState(state);
    });
  };
}

void MobileGameQrPayWnd::OnPayState(int state) {
  payState_ = state;
  switch (state) {
    case kLoading:
      SelectPage(kLoadingPage);
      break;
    case kPaid:
      SelectPage(kPaidPage);
      ReportPayState(0, "success.");
      break;
    case kFailed:
      SelectPage(kFailedPage);
      ReportPayState(101, "QR code invalid!");
      break;
    default:
      SelectPage(kCodePage);
  }
}

void MobileGameQrPayWnd::ReportPayState(int code, const std::string& msg) {
  Json::Value event(Json::objectValue);
  event["qr_paystate"] = code;
  event["msg"] = msg;
  std::string text = WriteTabStyledJson(event);
  std::string oneLine;
  // Line feeds are dropped so the event is a single line; tabs and spaces stay.
  for (char c : text) {
    if (c != '\n') oneLine += c;
  }
  postGameEvent_(oneLine);
}

void MobileGameQrPayWnd::OnClick(DuiLib::TNotifyUI& msg) {
  if (msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") {
    WriteLog(L"%s", L"[Mobile Channel QRPayInfoWnd] click closebtn! ");
    Close(1);
    return;
  }
  WndBase::OnClick(msg);
}

LRESULT MobileGameQrPayWnd::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  stopPolls_();
  // Paid and failed states were already reported, so they add nothing here.
  if (payState_ == kCodeShown) {
    ReportPayState(100, "user cancels payment!");
  } else if (payState_ == kNothingYet || payState_ == kLoading) {
    ReportPayState(102, "QR pay unknow error!");
  }
  return WndBase::OnClose(uMsg, wParam, lParam, bHandled);
}

void MobileGameQrPayWnd::OnFinalMessage(HWND hWnd) {
  // Cleared here so that tasks the fetch or the sink post later are ignored.
  opened_ = false;
  WndBase::OnFinalMessage(hWnd);
}

}  // namespace GAMELAUNCHER
