// The login page's commands of KovexChannelState.
#include <ctime>
#include <utility>

#include "channels/home/kovex/kovex_channel_state.h"
#include "channels/home/kovex/kovex_settings.h"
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

constexpr char kNoCacheReply[] = "{\"status\":1,\"data\":[],\"desc\":\"\"}";

enum JsCommandId {
  kOnLogin = 0,
  kOnGetMobileCode = 2,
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
  kOnH5RequestData = 20,
};

void Answer(const PageReply& reply, const std::string& text) {
  if (reply) reply(text);
}

}  // namespace

bool KovexChannelState::OnJsCommand(const std::string& command, const std::string& data, PageReply reply) {
  const auto found = jsCommands_.find(command);
  if (found == jsCommands_.end()) {
    WriteLog(L"[kovex hall] cannot find js commond: %s", Utf8ToWide(command).c_str());
    return true;
  }
  const auto answerLogin = [reply](const KovexLoginReply& login) { Answer(reply, login.pageText); };
  switch (found->second) {
    case kOnLogin:
      AccountLogin(data, KovexLoginType::kPage, answerLogin);
      return true;
    case kOnRegister:
      AccountLogin(data, KovexLoginType::kRegistration, answerLogin);
      return true;
    case kOnGetMobileCode:
      AcquireVfCode(data, std::move(reply));
      return true;
    case kOnSmallLogin:
      OnSmallLogin(std::move(reply));
      return true;
    case kOnCheckUserIsRealName:
      Answer(reply, kPageRealNameReply);
      return true;
    case kOnGetResources:
      Answer(reply, PageResourcesReply(config.get(), exeDir()));
      return true;
    case kOnSet:
      ShowSettings();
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
      OpenPageNewWeb(Bridge(), data);
      return true;
    case kOnGetAutoLoginStatus:
      Answer(reply, AutoLoginStatusReply(IsAutoLoginOn(HardConfigPath())));
      return true;
    case kOnSetAutoLoginStatus:
      SetAutoLogin(HardConfigPath(), AutoLoginRequested(data));
      return true;
    case kOnH5RequestData:
      OnH5RequestData(data, std::move(reply));
      return true;
    default:
      WriteLog(L"[kovex hall] error js commond: %s, id:%d", Utf8ToWide(command).c_str(), found->second);
      return false;
  }
}

void KovexChannelState::OnSmallLogin(PageReply reply) {
  const std::string cached = host().IsMultiOpen() ? "" : Cache().Read();
  if (cached.empty()) {
    Answer(reply, kNoCacheReply);
    return;
  }
  AccountLogin(cached, KovexLoginType::kAutomatic, [reply](const KovexLoginReply& login) { Answer(reply, login.pageText); });
}

void KovexChannelState::ShowSettings() {
  const WebLoginBridge* bridge = &Bridge();
  settings_.Show(loginPage_, host(), config, [bridge] { bridge->ReloadLoginPage(); });
}

void KovexChannelState::OnIntoGame() {
  loggedIn_ = true;
  settings_.Close();
  host().CreateMainWnd();
}

void KovexChannelState::OnLogout(PageReply reply) {
  Json::Value done(Json::objectValue);
  done["desc"] = "成功";
  done["status"] = 0;
  Answer(reply, WriteCompactJson(done));
  Cache().Clear(config ? config->userId.Get() : "");
}

void KovexChannelState::OnIntoGameStatus(PageReply reply) {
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
  StartWorker([url, localVersion, reply] {
    Answer(reply, MakeStatusReply(RunPageStatusQuery(url, localVersion, kKovexLogTag)));
  });
}

void KovexChannelState::OnH5RequestData(const std::string& data, PageReply reply) {
  const PageRelayRequest request = ReadPageRelayRequest(data);
  StartWorker([request, reply] { Answer(reply, RunPageRelay(request, kKovexLogTag)); });
}

}  // namespace GAMELAUNCHER
