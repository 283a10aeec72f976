/*
 * Runs the MG store channel on top of the common channel state. At start-up it checks the command
 * line, starts the SDK through sdk_ and blocks the UI thread on initWait_ until the "MG_init"
 * answer arrives, and Init places the desktop link. Later answers come in on the library's
 * threads, are parked in results_ and posted as UI tasks, where TakeMgResult and OnMgResult turn
 * them into game events or window changes. Requests from the game (HandleAcMsg, Pay) put the
 * transparent top window in front before an SDK window opens, and the login, payment, rating-view
 * and anti-addiction answers hide it again. results_ is closed in OnExitApp, Uninit and the
 * destructor, so no answer is handed on once the end has begun.
 */
#include "channels/store/mg/mg_channel_state.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "channels/store/mg/mg_desktop_link.h"
#include "channels/store/mg/mg_windows.h"
#include "core/app/context/channel_host.h"
#include "core/app/start/game_start_bridge.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The error codes HandleArgs hands back: no argument vector at all, any argument beside the
// program's own path, and an SDK start that failed or got no answer in time.
constexpr int kNoArgumentVector = 103;
constexpr int kExtraArguments = 104;
constexpr int kSdkStartFailed = 102;
constexpr wchar_t kLog[] = L"[microsoft MG channel state]";

// An SDK answer counts as success only with code 0 and a text starting with '1': (0, "1|abc")
// passes, while (0, "0") and (-1, "1") fail. An empty text fails before its first character is
// read.
bool IsOk(int code, const std::string& text) { return code == 0 && !text.empty() && text[0] == '1'; }

// Walks the value depth-first and registers each string leaf with the log mask; numbers, booleans,
// null and member names are not masked.
void MaskJsonStringsInLog(const Json::Value& value) {
  if (value.isString()) {
    MaskInLog(value.asString());
  } else if (value.isObject() || value.isArray()) {
    for (const Json::Value& member : value) MaskJsonStringsInLog(member);
  }
}

// The login answer is the player's credential, whatever its members are called: the whole text and
// each of its values (the string values of a JSON answer, the fields of a "1|..." one) are masked.
void MaskLoginAnswerInLog(const std::string& text) {
  MaskInLog(text);
  Json::Value root;
  if (ParseJsonText(text, root)) {
    MaskJsonStringsInLog(root);
    return;
  }
  // Masks each '|'-separated field, empty ones included. For "1|ab|" the fields are "1", "ab" and
  // "", because the loop also runs at start == size; start then becomes size + 1 and the loop
  // ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('|', start), text.size());
    MaskInLog(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
}

// Only the common parts are given; every other member of MgChannelParts keeps the value it has by
// default.
MgChannelParts WithDefaultSdk(CommonChannelParts common) {
  MgChannelParts parts;
  parts.common = std::move(common);
  return parts;
}

// The privileges of this process's token; 0 when it cannot be read.
unsigned TokenPrivilegeCount() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
  DWORD size = 0;
  // The first call only asks for the size the privilege list needs, so its failure is expected;
  // size stays 0 unless the call reports one.
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  unsigned count = 0;
  // The buffer is read only if it can hold the count field and the second call filled it; of the
  // whole TOKEN_PRIVILEGES only PrivilegeCount is used.
  if (size >= sizeof(DWORD) && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
    count = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data())->PrivilegeCount;
  }
  CloseHandle(token);
  return count;
}

}  // namespace

// Delegates to the MgChannelParts constructor, so both ways of building the state share one
// initialisation.
MgChannelState::MgChannelState(CommonChannelParts parts) : MgChannelState(WithDefaultSdk(std::move(parts))) {}

// Without a given library path, the SDK library name is appended directly to exeDir().
MgChannelState::MgChannelState(MgChannelParts parts)
    : CommonChannelState(std::move(parts.common)),
      initWaitBound_(parts.initWait),
      sdk_(parts.sdkLibrary.empty() ? exeDir() + kMgSdkLibrary : parts.sdkLibrary) {}

// results_ is closed first, so answers still arriving on the library's threads stop at Give and
// post nothing for this object. Then the top window and any refusal boxes still open are
// destroyed.
MgChannelState::~MgChannelState() {
  results_->Close();
  // The message loop may have ended: a posted close would never be handled.
  if (IsWindow(topWnd_)) DestroyWindow(topWnd_);
  for (HWND box : boxWnds_) {
    if (IsWindow(box)) DestroyWindow(box);
  }
}

// The desktop link is placed only after the common initialisation succeeded, since
// config->opGameName is read for its name.
bool MgChannelState::Init(ChannelContext* ctx, std::shared_ptr<GameConfig> gameConfig) {
  if (!CommonChannelState::Init(ctx, std::move(gameConfig))) return false;
  CreateMgDesktopLink(host().GetWorkDir(), exeDir(), AnsiToWide(config->opGameName));
  return true;
}

void MgChannelState::Uninit() { results_->Close(); }

bool MgChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  int count = 0;
  // The command line is logged masked. The argument vector is only counted, so it is freed at once
  // and only count is used afterwards.
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  WriteLog(L"%s handle args:%s ", kLog, MaskCommandLineSecrets(GetCommandLineW()).c_str());
  if (args) LocalFree(args);
  // A failed split gives a null args and falls here too. The program path alone (count 1) is the
  // only accepted form; one extra argument gives count 2 and kExtraArguments.
  if (!args || count < 1) {
    WriteLog(L"%s args(%d) ", kLog, count);
    *errorCode = kNoArgumentVector;
    return false;
  }
  if (count > 1) {
    *errorCode = kExtraArguments;
    return false;
  }
  // Begin arms the wait before Init, so an answer the library gives during Init itself is not
  // lost. The callback keeps its own references to the wait, the poster and results_.
  initWait_->Begin();
  const std::shared_ptr<MgInitWait> initWait = initWait_;
  const UiTaskPoster poster = tasks_.poster();
  sdk_.Init(config->opAppId, [this, initWait, poster, results = results_](const std::string& action, int code,
                                                                          const std::string& text) {
    // The start-up answer goes only to the waiting UI thread. Give fails once the wait has ended,
    // and such a late answer is only logged.
    if (action == "MG_init") {
      if (!initWait->Give({code, text})) WriteLog(L"%s MG init answer after the wait: dropped.", kLog);
      return;
    }
    // Nothing but the shared objects is touched here: the state may be going. Once its end has
    // begun, the answer goes no further.
    if (!results->Give(action, {code, text})) return;
    // The task runs only while this state lives: its owner goes with it.
    if (!poster.Post([this, action] { TakeMgResult(action); })) results->WakeUpLost(action);
  });
  // End blocks the UI thread for at most initWaitBound_. No answer in time is a failure just like
  // a non-OK answer, but only a non-OK answer has its code and text logged.
  const auto answer = initWait_->End(initWaitBound_);
  initOk_ = answer && IsOk(answer->first, answer->second);
  if (answer && !initOk_) {
    WriteLog(L"%s MG Init result --- code: %d; result: %s", kLog, answer->first,
             Utf8ToWide(MaskSecrets(answer->second)).c_str());
  }
  if (!initOk_) {
    WriteLog(L"%s Microsoft MG init or callback Failed!", kLog);
    *errorCode = kSdkStartFailed;
    return false;
  }
  // The exit advertisement is loaded only after a successful start; the bridge skips an empty
  // init.dat value.
  sdk_.LoadMgExitAdvert(config->initData.Text(kMgExitAdvertKey));
  *errorCode = 0;
  return true;
}

bool MgChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

// Without a window configuration the progress is shown; with one, it is shown only when
// wnd_visible is non-zero.
bool MgChannelState::ShowStartProgress() { return !wndConfig || wndConfig->wnd_visible != 0; }

// Does nothing until the SDK start succeeded, so a later action can try again.
void MgChannelState::OnAction() {
  if (!initOk_) {
    WriteLog(L"%s on action failed then try later. ", kLog);
    return;
  }
  WriteLog(L"%s on action succ. ", kLog);
  host().ReportHardwareInfo();
  host().StartProgram();
}

bool MgChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                               GameMessageSink* sink) {
  // The launcher window is hidden only after the common start succeeded; on failure it stays as it
  // is.
  if (!CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink)) return false;
  UseLauncherWnd([](LauncherWndBase& window) { window.ShowLauncher(false); });
  return true;
}

void MgChannelState::OnRevGameClosed() {
  // The top window is destroyed directly and its handle cleared before the application exits.
  if (IsWindow(topWnd_)) DestroyWindow(topWnd_);
  topWnd_ = nullptr;
  host().ExitApp(true, true);
}

void MgChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true, L"Warning"); }

void MgChannelState::OnExitApp() {
  // The end has begun.
  results_->Close();
  // Because results_ is already closed, answers that arrive while the advertisement is up are no
  // longer handed on.
  sdk_.OpenExitAdvert();
}

void MgChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  // Each SDK window is preceded by the top window so that it opens in front. Login also locks the
  // game window, while rating view and bubble leave it enabled. Every action, known or not, then
  // also goes to the common handler.
  if (action == "MG_Login") {
    ShowLoginTopWnd(true, true);
    sdk_.Login();
  } else if (action == "MG_IsRating") {
    sdk_.IsRatingReview();
  } else if (action == "MG_RatingView") {
    ShowLoginTopWnd(true, false);
    sdk_.ShowRatingReview();
  } else if (action == "MG_ShowBubble") {
    if (sdk_.IsOpenMgBubble()) {
      ShowLoginTopWnd(true, false);
      sdk_.OpenMgBubble();
    } else {
      WriteLog(L"%s HandleAcMsg action: MG_ShowBubble, isOpenMgBubble return false!", kLog);
    }
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

void MgChannelState::Pay(const std::string& paramsJson) {
  Json::Value params;
  // Only a JSON object whose isOnlyMsPay reads as the text "1" asks for the only-Microsoft
  // payment. A text that is not an object counts as a normal payment.
  const bool onlyMs = ParseJsonObject(paramsJson, params) && JsonTextOrEmpty(JsonMember(params, "isOnlyMsPay")) == "1";
  if (onlyMs) {
    const unsigned privileges = TokenPrivilegeCount();
    WriteLog(L"%s Windows User Privileg list count: %d", kLog, static_cast<int>(privileges));
    // Above kMgMaxPayPrivileges (10), e.g. with 11 privileges, the refusal box is shown instead of
    // the store.
    if (privileges > kMgMaxPayPrivileges) {
      // One more box per refusal; those the player closed are forgotten.
      boxWnds_.erase(std::remove_if(boxWnds_.begin(), boxWnds_.end(), [](HWND box) { return !IsWindow(box); }),
                     boxWnds_.end());
      if (HWND box = MgBoxShowWnd::Show()) boxWnds_.push_back(box);
      return;
    }
  }
  // The game stays locked behind the top window until the MG_PayInfo answer hides it.
  ShowLoginTopWnd(true, true);
  sdk_.OpenStore(paramsJson, onlyMs);
}

void MgChannelState::TakeMgResult(const std::string& action) {
  // Runs on the UI thread as the posted task; when results_ has no answer for the action, nothing
  // happens.
  if (std::optional<std::pair<int, std::string>> result = results_->Take(action)) {
    OnMgResult(action, result->first, result->second);
  }
}

void MgChannelState::OnMgResult(const std::string& action, int code, const std::string& text) {
  // The SDK's texts may hold the player's session.
  if (action == "MG_Login") MaskLoginAnswerInLog(text);
  const std::wstring wideText = Utf8ToWide(MaskSecrets(text));
  if (action == "MG_Login") {
    WriteLog(L"%s MG Login result --- code: %d; result: %s", kLog, code, wideText.c_str());
    SendToGame(action, code, text);
    ShowLoginTopWnd(false, false);
  } else if (action == "MG_PayInfo") {
    ShowLoginTopWnd(false, false);
    WriteLog(L"%s OnMGAPICallback MG_PayInfo code: %d; result: %s", kLog, code, wideText.c_str());
  } else if (action == "MG_IsRating") {
    WriteLog(L"%s MG is rating result --- code: %d; result: %s", kLog, code, wideText.c_str());
    // Rating answers reach the game with code 1 or 0 from IsOk instead of the SDK's own code.
    SendToGame(action, IsOk(code, text) ? 1 : 0, text);
  } else if (action == "MG_RatingView") {
    ShowLoginTopWnd(false, false);
    WriteLog(L"%s MG rating view result --- code: %d; result: %s", kLog, code, wideText.c_str());
    SendToGame(action, IsOk(code, text) ? 1 : 0, text);
  } else if (action == "MG_antiAddiction_CloseGame") {
    ShowLoginTopWnd(false, false);
    WriteLog(L"%s MG_antiAddiction_CloseGame: %s", kLog, wideText.c_str());
    // Anti-addiction asks the game window to close by message. Without a game window, the
    // application exits directly.
    if (HWND game = host().GetGameWnd()) {
      PostMessageW(game, WM_CLOSE, 0, 0);
    } else {
      host().ExitApp(true, true);
    }
  }
}

void MgChannelState::ShowLoginTopWnd(bool show, bool lockGame) {
  HWND game = host().GetGameWnd();
  // Hiding: the top window loses topmost before it is hidden, and the game is enabled again, made
  // non-topmost, shown and brought to the front.
  if (!show) {
    if (IsWindow(topWnd_)) {
      SetWindowPos(topWnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ShowWindow(topWnd_, SW_HIDE);
    }
    if (!game) return;
    EnableWindow(game, TRUE);
    SetWindowPos(game, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(game, SW_SHOW);
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD gameThread = GetWindowThreadProcessId(game, nullptr);
    // The foreground thread's input is attached to the game's only around SetForegroundWindow,
    // which Windows may otherwise refuse to a process that is not in the foreground.
    AttachThreadInput(foregroundThread, gameThread, TRUE);
    SetForegroundWindow(game);
    AttachThreadInput(foregroundThread, gameThread, FALSE);
    return;
  }
  // A top window closed in the meantime is made anew; when none can be made, nothing is shown.
  if (!IsWindow(topWnd_)) topWnd_ = MgLoginTopWnd::Create();
  if (!topWnd_) return;
  // Over a visible game, the 1 x 1 window sits at the game's centre: a game at (100,100)-(900,700)
  // puts it at (500,400). With lockGame the game is also made topmost and disabled, so the player
  // cannot use it while the SDK window is up.
  if (game && IsWindowVisible(game)) {
    if (lockGame) {
      SetWindowPos(game, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      EnableWindow(game, FALSE);
    }
    RECT rect{};
    GetWindowRect(game, &rect);
    SetWindowPos(topWnd_, HWND_TOPMOST, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1, 1, SWP_SHOWWINDOW);
    return;
  }
  // Without a visible game, the window is first made topmost at the corner without being shown,
  // then moved to the work area's centre and shown.
  SetWindowPos(topWnd_, HWND_TOPMOST, 0, 0, 1, 1, 0);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetWindowPos(topWnd_, HWND_TOPMOST, (work.left + work.right) / 2, (work.top + work.bottom) / 2, 1, 1, SWP_SHOWWINDOW);
}

void MgChannelState::SendToGame(const std::string& action, int code, const std::string& text) {
  host().PostGameEvent(MgCallbackText(action, code, text));
}

std::string MgChannelState::BuildGameParams() {
  // Without config the game gets an empty text. Otherwise it gets the common parameters plus the
  // pay callback id from init.dat, the extra executable parameter and the server id, as compact
  // JSON.
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  params["mg_paycallback_id"] = game.initData.Text(kMgPayCallbackKey);
  params["exe_extra_parame"] = game.exeExtraParam;
  params["rvn_server_id"] = game.rvnServerId;
  return WriteCompactJson(params);
}

std::string MgCallbackText(const std::string& action, int code, const std::string& text) {
  Json::Value message;
  message["code"] = code;
  message["mg_callback"] = action;
  message["msg"] = text;
  std::string oneLine;
  // The styled JSON is made one line by dropping each newline, while the indentation spaces stay.
  // Newlines inside msg are written escaped by the JSON writer, so they are kept.
  for (char c : WriteStyledJson(message)) {
    if (c != '\n') oneLine.push_back(c);
  }
  return oneLine;
}

}  // namespace GAMELAUNCHER
