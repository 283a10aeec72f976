// The login page's commands that PageLoginChannelState answers for every channel.
#include <ctime>
#include <utility>

#include "channels/shared/page_login/page_commands.h"
#include "channels/shared/page_login/page_login_channel_state.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "channels/shared/page_login/page_relay.h"
#include "channels/shared/page_login/page_update_status.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

void AnswerPage(const PageReply& reply, const std::string& text) {
  // A null reply is skipped, so commands from callers that want no answer still run.
  if (reply) reply(text);
}

}  // namespace

bool PageLoginChannelState::OnJsCommand(const std::string& command, const std::string& data, PageReply reply) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  const auto found = jsCommands_.find(command);
  if (found == jsCommands_.end()) {
    WriteLog(L"%s cannot find js commond: %s", logTag_, Utf8ToWide(command).c_str());
    // An unknown name is logged but reported as handled.
    return true;
  }
  // The channel's handler sees the id first, so it can take over any shared command; false is
  // returned only when neither handler takes it.
  if (RunPageCommand(found->second, data, reply)) return true;
  if (RunSharedPageCommand(command, data, reply)) return true;
  WriteLog(L"%s error js commond: %s, id:%d", logTag_, Utf8ToWide(command).c_str(), found->second);
  return false;
}

// Answers by name. onSet, onIntoGame, onClose, onOpenNewWeb and onSetAutoLoginStatus send no
// reply, and the two asynchronous commands take reply over. Listed names missing here, such as
// onLogin or onLogout, return false.
bool PageLoginChannelState::RunSharedPageCommand(const std::string& command, const std::string& data,
                                                 PageReply& reply) {
  if (command == "onCheckUserIsRealName") {
    AnswerPage(reply, kPageRealNameReply);
  } else if (command == "onGetResources") {
    AnswerPage(reply, PageResourcesReply(config.get(), exeDir()));
  } else if (command == "onSet") {
    ShowSettings();
  } else if (command == "onIntoGameStatus") {
    OnIntoGameStatus(std::move(reply));
  } else if (command == "onIntoGame") {
    OnIntoGame();
  } else if (command == "onClose") {
    host().ExitApp(true, true);
  } else if (command == "onOpenNewWeb") {
    OpenPageNewWeb(Bridge(), data);
  } else if (command == "onH5RequestData") {
    OnH5RequestData(data, std::move(reply));
  } else if (command == "onGetAutoLoginStatus") {
    AnswerPage(reply, AutoLoginStatusReply(IsAutoLoginOn(HardConfigPath())));
  } else if (command == "onSetAutoLoginStatus") {
    SetAutoLogin(HardConfigPath(), AutoLoginRequested(data));
  } else {
    return false;
  }
  return true;
}

void PageLoginChannelState::ShowSettings() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // Without a config the settings do not open; their reload callback keeps a pointer to the bridge
  // in use now.
  if (!config) return;
  const WebLoginBridge* bridge = &Bridge();
  settings_.Show(loginPage_, host(), config, [bridge] { bridge->ReloadLoginPage(); });
}

void PageLoginChannelState::OnIntoGame() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // Marking the game entered before the main window is created is what lets OnAction start the
  // program instead of retrying.
  enteredGame_ = true;
  settings_.Close();
  host().CreateMainWnd();
}

void PageLoginChannelState::OnIntoGameStatus(PageReply reply) {
  const int32_t localVersion = config ? config->verCode.load() : 0;
  // A hidden window goes straight into the game, and version 0 (no config or none installed) asks
  // for a download; only otherwise is the service asked, on a worker.
  if (!ShowStartProgress()) {
    AnswerPage(reply, MakeStatusReply(kPageIntoGame));
    return;
  }
  if (localVersion == 0) {
    AnswerPage(reply, MakeStatusReply(kPageDownloadGame));
    return;
  }
  const std::string url = PageStatusQueryUrl(*config, localVersion, static_cast<uint32_t>(std::time(nullptr)));
  const wchar_t* tag = logTag_;
  const std::atomic<bool>* stopping = &Stopping();
  // The worker gets copies and the stop flag because it outlives this call; if StartWorker
  // refuses, the page gets no answer.
  StartWorker([url, localVersion, reply, tag, stopping] {
    const std::string status = RunPageStatusQuery(url, localVersion, tag, *stopping);
    if (!*stopping) AnswerPage(reply, MakeStatusReply(status));
  });
}

void PageLoginChannelState::OnH5RequestData(const std::string& data, PageReply reply) {
  const PageRelayRequest request = ReadPageRelayRequest(data);
  const wchar_t* tag = logTag_;
  const std::atomic<bool>* stopping = &Stopping();
  // The status query's pattern again: the relay's answer, or its net-error text, reaches the page
  // only while not stopping.
  StartWorker([request, reply, tag, stopping] {
    const std::string answer = RunPageRelay(request, tag, *stopping);
    if (!*stopping) AnswerPage(reply, answer);
  });
}

}  // namespace GAMELAUNCHER
