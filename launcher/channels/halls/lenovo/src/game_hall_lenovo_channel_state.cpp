/*
 * Fills the 2144 family's hooks for the Lenovo hall. TakeArgs only checks the hall's window. LogIn
 * sends the game's init text to the SDK library and keeps the parsed reply. BuildGameParams hands
 * the reply's age, tgt and token, plus the pay values from init.dat, to the game. Its player
 * values are therefore empty unless LogIn succeeded first.
 */
#include "channels/halls/lenovo/game_hall_lenovo_channel_state.h"

#include <utility>

#include "channels/halls/lenovo/lenovo_init_text.h"
#include "channels/halls/lenovo/lenovo_settings.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "windows.h"

namespace GAMELAUNCHER {

// By default it uses the process's Lenovo link and the library beside the executable.
GameHallLenovoChannelState::GameHallLenovoChannelState(CommonChannelParts parts)
    : Hall2144FamilyState(std::move(parts)),
      webLogin_(&GameHallLenovoWebLogin::GetInstance()),
      sdkPath_(exeDir() + kLenovoSdkLibraryName),
      replyWait_(kLenovoReplyWait) {}

void GameHallLenovoChannelState::UseSdk(std::wstring libraryPath, std::chrono::milliseconds replyWait) {
  sdkPath_ = std::move(libraryPath);
  replyWait_ = replyWait;
}

// The box's callback ignores the button and returns 0.
void GameHallLenovoChannelState::OnAntiAddictionExit() {
  const std::wstring content =
      LanguageText(L"") + LanguageText(L"cause:") + LanguageText(L"由于防沉迷限制,10秒后游戏将退出!");
  host().ShowMsgBox(
      LanguageText(L"Notice"), content, LanguageText(L"OK"), L"", host().GetMainWnd(), L"XML_MSGBOX",
      [](std::wstring, std::wstring, std::wstring&, int) { return 0; }, 0);
}

// The parsed args are unused; the hall window's handle comes through the link.
bool GameHallLenovoChannelState::TakeArgs(const Hall2144Args& /*args*/) { return IsWindow(link().hall().hallWnd()); }

bool GameHallLenovoChannelState::LogIn() {
  // config must already be loaded, as it is dereferenced without a check. This call blocks for up
  // to replyWait_.
  const LenovoSdkAnswer answer = sdk_.Login(sdkPath_, LenovoInitText(*config), replyWait_);
  switch (answer.outcome) {
    case LenovoSdkOutcome::kNoLibrary:
      WriteLog(L"%s", L"[2144game hall] sdk library not usable. ");
      return false;
    case LenovoSdkOutcome::kNoReply:
      WriteLog(L"%s", L"[2144game hall] sdk reply not come in time. ");
      return false;
    case LenovoSdkOutcome::kReplied:
      break;
  }
  player_ = ReadLenovoReply(answer.reply);
  switch (player_.verdict) {
    // Only a refusal sets an exit code. A missing library, no reply in time or an unusable reply
    // fail with the exit code left as it was.
    case LenovoVerdict::kRefused:
      WriteLog(L"%s", L"[2144game hall] sdk login refused. ");
      host().SetExitCode(kExitWebLoginRefused);
      return false;
    case LenovoVerdict::kUnusable:
      WriteLog(L"%s", L"[2144game hall] sdk reply unusable. ");
      return false;
    case LenovoVerdict::kLoggedIn:
      return true;
  }
  // Reached only for a verdict value outside the enum.
  return false;
}

std::string GameHallLenovoChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  params["age"] = player_.age;
  params["tgt"] = player_.tgt;
  params["token"] = player_.token;
  // Lenovo's pay values, from init.dat, under the same keys.
  for (const char* key : kLenovoPayKeys) params[key] = config->initData.Text(key);
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER
