// The login page's commands of WangYouChannelState.
#include <utility>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/halls/wangyou/wangyou_game_status.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/text/data_uri.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kRealNameReply[] =
    "{\"status\":0,\"data\":{\"is_real\":1,\"is_charge\":1,\"real_name\":\"\",\"id_type\":1,\"card\":\"\","
    "\"is_ad_device\":0},\"desc\":\"\\u6210\\u529f\"}";
constexpr char kParameterErrorReply[] = "{\"desc\":\"Parameter error.\",\"status\":2}";

enum JsCommandId {
  kOnLogin = 0,
  kOnSmallLogin = 3,
  kOnRegister = 6,
  kOnCheckUserIsRealName = 7,
  kOnGetResources = 10,
  kOnSet = 11,
  kOnIntoGameStatus = 12,
  kOnIntoGame = 13,
  kOnLogout = 14,
  kOnClose = 15,
  kOnOpenNewWeb = 17,
  kOnGetAutoLoginStatus = 18,
  kOnSetAutoLoginStatus = 19,
  kOnCaptchaValidate = 20,
  kOnShowCaptcha = 21,
  kOnH5RequestData = 22,
};

void Answer(const PageReply& reply, const std::string& text) {
  if (reply) reply(text);
}

// A page's window size: a decimal text within the bounds, else the fallback.
int WindowSize(const std::string& text, int low, int high, int fallback) {
  if (text.empty() || text.size() > 9) return fallback;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value < low || value > high ? fallback : value;
}

}  // namespace

bool WangYouChannelState::OnJsCommand(const std::string& command, const std::string& data, PageReply reply) {
  const auto found = jsCommands_.find(command);
  if (found == jsCommands_.end()) {
    WriteLog(L"[wangyou hall] cannot find js commond: %s", Utf8ToWide(command).c_str());
    return true;
  }
  switch (found->second) {
    case kOnLogin:
      OnLogin(data, std::move(reply), false);
      return true;
    case kOnRegister:
      OnLogin(data, std::move(reply), true);
      return true;
    case kOnSmallLogin:
      OnSmallLogin(std::move(reply));
      return true;
    case kOnCheckUserIsRealName:
      Answer(reply, kRealNameReply);
      return true;
    case kOnGetResources:
      OnGetResources(std::move(reply));
      return true;
    case kOnSet:
      ShowSettingsWnd();
      return true;
    case kOnIntoGameStatus:
      OnIntoGameStatus(std::move(reply));
      return true;
    case kOnIntoGame:
      OnIntoGame();
      return true;
    case kOnLogout:
      OnLogout(std::move(reply));
      return true;
    case kOnClose:
      host().ExitApp(true, true);
      return true;
    case kOnOpenNewWeb:
      OnOpenNewWeb(data);
      return true;
    case kOnGetAutoLoginStatus:
      OnGetAutoLoginStatus(std::move(reply));
      return true;
    case kOnSetAutoLoginStatus:
      OnSetAutoLoginStatus(data);
      return true;
    case kOnCaptchaValidate:
      OnCaptchaValidate(data, std::move(reply));
      return true;
    case kOnShowCaptcha:
      OnShowCaptcha(data, std::move(reply));
      return true;
    case kOnH5RequestData:
      OnH5RequestData(data, std::move(reply));
      return true;
    default:
      WriteLog(L"[wangyou hall] error js commond: %s, id:%d", Utf8ToWide(command).c_str(), found->second);
      return false;
  }
}

void WangYouChannelState::OnSmallLogin(PageReply reply) {
  if (!host().IsMultiOpen()) {
    const WangYouUserCache cache = Cache();
    const WangYouSession session = cache.ReadSession(cache.ReadAccountList());
    if (!session.sessionId.empty() && !session.sessionKey.empty()) {
      VerifySession(session.sessionId, session.sequence, session.sessionKey,
                    [this, reply](const std::string& text, PageReply) {
                      HandleLoginReply(WangYouLoginKind::kQuickLogin, text);
                      Answer(reply, text);
                    });
      return;
    }
  }
  Answer(reply, kParameterErrorReply);
}

void WangYouChannelState::OnGetResources(PageReply reply) {
  const std::wstring pictures = exeDir() + L"res/img/";
  Json::Value resources(Json::objectValue);
  resources["data"]["game_name"] = config ? config->gameName : "";
  resources["url"]["to_download"] = config ? config->brandSdkToDownload : "";
  resources["url"]["privacy_policy"] = config ? config->brandSdkPrivacyPolicy : "";
  resources["url"]["service_agreement"] = config ? config->brandSdkServiceAgreement : "";
  resources["img"]["dravo_logo"] = ImageFileToDataUri(pictures + L"logo.png");
  resources["img"]["game_logo"] = ImageFileToDataUri(pictures + L"game_logo_4c5e6124.png");
  resources["img"]["success_bg"] = ImageFileToDataUri(pictures + L"success_bg_ac656fd5.png");
  resources["img"]["background"] = ImageFileToDataUri(pictures + L"background_44e1075e.jpg");
  Answer(reply, WriteTabStyledJson(resources));
}

void WangYouChannelState::ShowSettingsWnd() {
  if (!config) return;
  settings_.Show(loginPage_, host(), config, [this] { Bridge().ReloadLoginPage(); });
}

void WangYouChannelState::OnIntoGame() {
  enteredGame_ = true;
  settings_.Close();
  host().CreateMainWnd();
}

void WangYouChannelState::OnLogout(PageReply reply) {
  Json::Value done(Json::objectValue);
  done["desc"] = "成功";
  done["status"] = 0;
  Answer(reply, WriteCompactJson(done));
  Cache().DeleteUserCache(uuid_);
}

void WangYouChannelState::OnOpenNewWeb(const std::string& data) {
  std::string url, width, height;
  Json::Value root;
  if (ParseJsonObject(data, root)) {
    CopyJsonString(root, "url", url);
    CopyJsonString(root, "width", width);
    CopyJsonString(root, "height", height);
  }
  Bridge().OpenWebWnd(AnsiToWide(url), WindowSize(width, 200, 1920, 800), WindowSize(height, 200, 1080, 600));
}

void WangYouChannelState::OnGetAutoLoginStatus(PageReply reply) {
  Json::Value status(Json::objectValue);
  status["status"] = 0;
  status["auto_login"] = Cache().IsAutoLogin() ? 1 : 0;
  std::string text = WriteCompactJson(status);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Answer(reply, text);
}

void WangYouChannelState::OnSetAutoLoginStatus(const std::string& data) {
  Json::Value root;
  int32_t autoLogin = 0;
  if (!ParseJsonObject(data, root) || !root["autologin"].isIntegral() ||
      !JsonWholeInt32(root["autologin"], autoLogin)) {
    autoLogin = 0;
  }
  Cache().SetAutoLogin(autoLogin == 1);
}

void WangYouChannelState::OnIntoGameStatus(PageReply reply) {
  const int32_t localVersion = config ? config->verCode.load() : 0;
  if (!ShowStartProgress()) {
    Answer(reply, MakeStatusReply(kWangYouIntoGame));
    return;
  }
  if (localVersion == 0) {
    Answer(reply, MakeStatusReply(kWangYouDownloadGame));
    return;
  }
  const std::string url = WangYouStatusQueryUrl(*config, localVersion, static_cast<uint32_t>(std::time(nullptr)));
  StartWorker([url, localVersion, reply] { Answer(reply, MakeStatusReply(RunUpdateStatusQuery(url, localVersion))); });
}

void WangYouChannelState::OnH5RequestData(const std::string& data, PageReply reply) {
  const WangYouRelayRequest request = ReadWangYouRelayRequest(data);
  StartWorker([request, reply] { Answer(reply, RunH5Request(request)); });
}

}  // namespace GAMELAUNCHER
