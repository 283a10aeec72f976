// The login page's commands of WangYouChannelState.
#include <utility>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/page_login/page_commands.h"
#include "channels/page_login/page_login_switches.h"
#include "channels/page_login/page_relay.h"
#include "channels/page_login/page_update_status.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kWangYouLogTag[] = L"[wangyou hall]";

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
      Answer(reply, kPageRealNameReply);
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
  Answer(reply, PageResourcesReply(config.get(), exeDir()));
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
  OpenPageNewWeb(Bridge(), data);
}

void WangYouChannelState::OnGetAutoLoginStatus(PageReply reply) {
  Answer(reply, AutoLoginStatusReply(Cache().IsAutoLogin()));
}

void WangYouChannelState::OnSetAutoLoginStatus(const std::string& data) {
  Cache().SetAutoLogin(AutoLoginRequested(data));
}

void WangYouChannelState::OnIntoGameStatus(PageReply reply) {
  const int32_t localVersion = config ? config->verCode.load() : 0;
  if (!ShowStartProgress()) {
    Answer(reply, MakeStatusReply(kPageIntoGame));
    return;
  }
  if (localVersion == 0) {
    Answer(reply, MakeStatusReply(kPageDownloadGame));
    return;
  }
  const std::string url = PageStatusQueryUrl(*config, localVersion, static_cast<uint32_t>(std::time(nullptr)));
  StartWorker([url, localVersion, reply] { Answer(reply, MakeStatusReply(RunPageStatusQuery(url, localVersion, kWangYouLogTag))); });
}

void WangYouChannelState::OnH5RequestData(const std::string& data, PageReply reply) {
  const PageRelayRequest request = ReadPageRelayRequest(data);
  StartWorker([request, reply] { Answer(reply, RunPageRelay(request, kWangYouLogTag)); });
}

}  // namespace GAMELAUNCHER
