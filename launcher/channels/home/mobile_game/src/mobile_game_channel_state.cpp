/*
 * Runs the mobile-game channel on top of the shared page-login state. Page commands and game
 * starts become signed account-service calls queued on requests_, and a reply with a handler is
 * handed back to the UI thread through HandToUi before that handler touches the state. Every login
 * reply ends in OnLoginResult, which fills gaps from the per-user cache, moves the sequence on,
 * publishes session_ under sessionLock_ and, with auto-login on, writes the account's record and
 * the account list. session_ and chargeUrl_ are read elsewhere only through their locked getters.
 * StopCalls ends the QR polls and the request worker before Uninit destroys the pay window and the
 * shared state.
 */
#include "channels/home/mobile_game/mobile_game_channel_state.h"

#include <json/value.h>

#include <utility>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/shared/page_login/page_commands.h"
#include "channels/shared/page_login/page_game_params.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/base/config/install_path_rule.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/files/native_path.h"
#include "support/log/secret_mask.h"
#include "support/system/device_id.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Seconds since the epoch as decimal text, the "ts" of signed calls; the cast picks a fixed
// std::to_string overload whatever width time_t has.
std::string NowText() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

}  // namespace

MobileGameChannelState::MobileGameChannelState(CommonChannelParts parts)
    : PageLoginChannelState(std::move(parts), nullptr, kMobileGameLogTag) {}

MobileGameChannelState::~MobileGameChannelState() { Uninit(); }

// Calls are stopped first, so no poll or request worker can still reach this state or the pay
// window while they are torn down.
void MobileGameChannelState::Uninit() {
  StopCalls();
  // The window goes while the toolkit still runs; no pay event is sent then.
  if (payWnd_ && IsWindow(payWnd_->GetHWND())) DestroyWindow(payWnd_->GetHWND());
  payWnd_.reset();
  PageLoginChannelState::Uninit();
}

// The shared state's calls are stopped before this channel's own polls and request queue.
void MobileGameChannelState::StopCalls() {
  PageLoginChannelState::StopCalls();
  std::unique_ptr<MobileGameQrPoll> loginPoll;
  std::unique_ptr<MobileGameQrPoll> payPoll;
  {
    // The polls are only moved out under the lock and destroyed after it is released, so their
    // bounded joins never run while pollLock_ is held.
    std::lock_guard<std::mutex> lock(pollLock_);
    loginPoll = std::move(loginPoll_);
    payPoll = std::move(payPoll_);
  }
  loginPoll.reset();
  payPoll.reset();
  // Last: per its header, this drops the calls not yet run, ends the running one and joins the
  // worker.
  requests_.Stop();
}

PageAccountCache MobileGameChannelState::Cache() const {
  // The cache sees one thread at a time because the state's is the only one that uses it.
  DV_CHECK_THREAD(uiThread(), "MobileGameChannelState");
  // The folder is the executable's "cache/" as a native path with "/" appended; a new
  // PageAccountCache value is built on every call.
  return PageAccountCache(NativePathOf(exeDir() + L"cache/") + "/", kMobileGameCacheKey,
                          PageAccountListStyle::kThreeBlanks);
}

bool MobileGameChannelState::HandleArgs(int* errorCode, ChannelContext* ctx) {
  // Called for its side effect: it caches the install folder's name and passes it to
  // KeptOrNewInstallFolder before the shared argument handling runs; the returned name is unused
  // here.
  GetInstallFolderName();
  return PageLoginChannelState::HandleArgs(errorCode, ctx);
}

bool MobileGameChannelState::OpenLoginPage(PageCommandHandler handler) {
  return Bridge().OpenLoginPage("file:///" + WideToAnsi(exeDir() + L"res/html/login.html"), std::move(handler));
}

// Memoised only on success: an unmatched folder returns "" and is checked again on the next call.
std::wstring MobileGameChannelState::GetInstallFolderName() {
  if (!installFolderName_.empty()) return installFolderName_;
  const std::wstring name = LauncherParentFolderName(exeDir() + L"dvLauncher");
  const std::wstring prefix = Utf8ToWide("dvgame_" + config->sguid);
  // The parent folder must start with "dvgame_" plus the sguid and be strictly longer; with sguid
  // "ab", "dvgame_ab" is refused and "dvgame_ab2" kept.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::wstring();
  installFolderName_ = name;
  KeptOrNewInstallFolder(host().GetWorkDir(), kMobileGameInstallPathChars, name);
  return installFolderName_;
}

// Returns a copy taken under the lock, so a caller holds a consistent snapshot while the UI thread
// replaces session_.
MobileGameSession MobileGameChannelState::session() const {
  std::lock_guard<std::mutex> lock(sessionLock_);
  return session_;
}

std::string MobileGameChannelState::chargeUrl() const {
  std::lock_guard<std::mutex> lock(sessionLock_);
  return chargeUrl_;
}

PageFormParams MobileGameChannelState::BaseParams(bool withTs) const {
  // Every call starts with app_id and an empty "sign"; ts is added only when withTs, so the token
  // check goes without one.
  PageFormParams params{{"app_id", config->brandSdkAppId}, {"sign", ""}};
  if (withTs) params["ts"] = NowText();
  return params;
}

void MobileGameChannelState::AddDevice(PageFormParams& params) const {
  params["device_id"] = config->deviceId;
  params["os"] = config->os;
  params["channel_id"] = config->opId;
}

void MobileGameChannelState::QueueCall(const std::string& path, PageFormParams params, const std::string& key,
                                       const PageReply& page, bool forward, MobileGameReplyHandler onWorker) {
  // The form is signed with the caller's key before it is queued; the URL is the service base plus
  // path, and Post's false once stopped is ignored, dropping the call.
  SignPageForm(params, key);
  requests_.Post(MobileGameRequest{config->brandSdkUrl + path, std::move(params), forward, std::move(onWorker), page});
}

void MobileGameChannelState::PostAccount(const std::string& path, PageFormParams params, const std::string& key,
                                         const PageReply& page, bool forward, MobileGameReplyHandler handler) {
  // Without a handler the request forwards the raw reply itself when forward is set.
  if (!handler) return QueueCall(path, std::move(params), key, page, forward, nullptr);
  // With a handler the request's own forwarding is turned off, and the reply goes to the page on
  // the UI thread only after the handler has run, so the page never sees a reply before the state
  // reflects it.
  QueueCall(path, std::move(params), key, page, false,
            [toUi = HandToUi(), handler = std::move(handler), forward](const std::string& reply,
                                                                         const PageReply& answer) {
              toUi([handler, forward, reply, answer] {
                handler(reply, answer);
                if (forward && answer) answer(reply);
              });
            });
}

void MobileGameChannelState::PostLogin(const std::string& path, PageFormParams params, const std::string& key,
                                       const PageReply& page) {
  // The config is held by shared_ptr so the worker keeps reading the same game even if config is
  // replaced meanwhile; the stop flag lets the anti-addiction query end early during shutdown.
  const std::shared_ptr<const GameConfig> game = config;
  const std::atomic<bool>* stopping = &Stopping();
  QueueCall(path, std::move(params), key, page, false,
            [this, game, stopping, toUi = HandToUi()](const std::string& reply, const PageReply& answer) {
              // The query waits on the network, so it runs here; the state is left to the UI thread.
              const bool blocked = IsMobileGameLoginBlocked(*game, reply, *stopping);
              // The state is only changed back on the UI thread, in AnswerLogin.
              toUi([this, reply, blocked, answer] { AnswerLogin(reply, blocked, answer); });
            });
}

void MobileGameChannelState::ClearUserCache(const std::string& uuid) {
  // -1 counts as a known user in the phone flows (they test userType_ != 0), so until a user-type
  // reply arrives, sendCode and checkCode send type "4".
  userType_ = -1;
  Cache().Clear(uuid);
}

MobileGameChannelState::LoginOutcome MobileGameChannelState::OnLoginResult(const std::string& reply, bool blocked) {
  MobileGameLogin login;
  // A reply that is not status 0 with a valid uuid is refused before the anti-addiction result is
  // looked at.
  if (!ParseMobileGameLogin(reply, login)) {
    WriteLog(L"[mobilegame hall] login refused: %s", Utf8ToWide(MaskSecrets(reply)).c_str());
    return LoginOutcome::kRefused;
  }
  if (blocked) return LoginOutcome::kBlocked;
  const PageAccountCache cache = Cache();
  Json::Value cached;
  std::string sequence = "0";
  // Fields the reply leaves empty come from the cached record; without a record the sequence
  // starts from "0", so the session's sequence is "1", and a cached "7" gives "8".
  if (ParseJsonObject(cache.ReadRecord(login.uuid), cached)) {
    if (login.sessionId.empty()) CopyJsonString(cached, "sessionId", login.sessionId);
    if (login.sessionKey.empty()) CopyJsonString(cached, "sessionKey", login.sessionKey);
    if (login.opId.empty()) CopyJsonString(cached, "qrmobile_opid", login.opId);
    if (login.opGameId.empty()) CopyJsonString(cached, "qrmobile_opgameid", login.opGameId);
    CopyJsonString(cached, "sequence", sequence);
  }
  MobileGameSession next{login.sessionId, login.sessionKey, login.token, login.uuid, NextMobileGameSequence(sequence),
                         login.loginTs, login.opId, login.opGameId};
  {
    std::lock_guard<std::mutex> lock(sessionLock_);
    // A reply without loginTs keeps the previous login time, so the fresh-login check in StartGame
    // still sees it.
    if (next.loginTs.empty()) next.loginTs = session_.loginTs;
    session_ = next;
  }
  config->userId.Set(next.uuid);
  config->brandSdkToken.Set(next.token);
  // With auto-login off nothing is kept: the account's cache is cleared and userType_ reset,
  // though the in-memory session stays.
  if (!IsAutoLoginOn(HardConfigPath())) {
    ClearUserCache(next.uuid);
    return LoginOutcome::kAccepted;
  }
  Json::Value record(Json::objectValue);
  record["sessionId"] = next.sessionId;
  record["sessionKey"] = next.sessionKey;
  record["uuid"] = next.uuid;
  record["token"] = next.token;
  record["sequence"] = next.sequence;
  record["qrmobile_opid"] = next.opId;
  record["qrmobile_opgameid"] = next.opGameId;
  // The device id is stored so a later small login only reuses a record written on this device.
  record["device_id"] = config->deviceId;
  cache.WriteRecord(next.uuid, record);
  cache.RememberAccount(next.uuid, login.username, std::time(nullptr));
  return LoginOutcome::kAccepted;
}

void MobileGameChannelState::AnswerLogin(const std::string& reply, bool blocked, const PageReply& page) {
  // A blocked login gets the minor-hours answer in place of the service's reply; refusals and
  // acceptances both pass the raw reply through.
  const bool minorAtThisHour = OnLoginResult(reply, blocked) == LoginOutcome::kBlocked;
  if (page) page(minorAtThisHour ? std::string(kMobileGameMinorReply) : reply);
}

bool MobileGameChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                       GameMessageSink* sink) {
  const MobileGameSession current = session();
  // Only the first start may skip verification; every later start re-verifies the session.
  const bool firstStart = !startedOnce_;
  startedOnce_ = true;
  // A login time of ten characters or fewer is no fresh login, and is not logged.
  if (firstStart && current.loginTs.size() > 10 && IsFreshLogin(current.loginTs, kMobileGameFreshLoginSeconds)) {
    return CommonChannelState::StartGame(bridge, gameConfig, sink);
  }
  PageFormParams params = BaseParams(true);
  params["sessionId"] = current.sessionId;
  AddDevice(params);
  // The verify call uses the next sequence, e.g. "8" from "7"; OnLoginResult then derives the
  // stored one again from the cache.
  params["sequence"] = NextMobileGameSequence(current.sequence);
  params["captcha_key"] = "";
  PostAccount("/V4s/verify", params, current.sessionKey, nullptr, false,
              [this, bridge, gameConfig, sink](const std::string& reply, const PageReply&) {
                // The game checks its own login: a refusal, or a service out of reach, does not
                // keep it back.
                if (OnLoginResult(reply, false) != LoginOutcome::kAccepted) {
                  WriteLog(L"%s",
                           L"[mobilegame hall] the session was not accepted again; the game starts all the same.");
                }
                CommonChannelState::StartGame(bridge, gameConfig, sink);
              });
  // True means the start is under way: the game itself starts later, from the verify reply on the
  // UI thread.
  return true;
}

void MobileGameChannelState::OnExitApp() {
  Bridge().GetBrowserWnd();
  // Before the launcher window exists only the browser's loop runs: the thread's quit ends it.
  if (!host().GetMainWnd()) PostQuitMessage(0);
}

// The payload is logged with secrets masked; it must be a JSON object with non-empty string "cmd"
// and "param".
void MobileGameChannelState::Pay(const std::string& paramsJson) {
  WriteLog(L"[mobilegame hall] pay data params: %s", Utf8ToWide(MaskSecrets(paramsJson)).c_str());
  Json::Value params;
  if (!ParseJsonObject(paramsJson, params)) {
    WriteLog(L"%s", L"[mobilegame hall] parse pay data error!");
    return;
  }
  std::string cmd;
  std::string param;
  CopyJsonString(params, "cmd", cmd);
  CopyJsonString(params, "param", param);
  if (cmd.empty() || param.empty()) {
    WriteLog(L"%s", L"[mobilegame hall] json_param may be null!");
    return;
  }
  // QR payments go to PayQr with the whole object; any cmd other than "payqr" or "pay" is ignored
  // without a log.
  if (cmd == "payqr") {
    PayQr(params, param);
    return;
  }
  if (cmd != "pay") return;
  const MobileGameSession current = session();
  // The ticket is the sign over app_id, sessionId and sequence, keyed with the session key.
  PageFormParams signedParams{{"sign", ""},
                                {"app_id", config->brandSdkAppId},
                                {"sessionId", current.sessionId},
                                {"sequence", current.sequence}};
  SignPageForm(signedParams, current.sessionKey);
  // The charge URL comes from the config reply; before that reply has arrived it is empty and the
  // page URL starts with param.
  const std::string charge = chargeUrl();
  Json::Value page(Json::objectValue);
  // param is appended as given, so it must already carry the query text the charge page expects.
  page["url"] = charge + param + "&sessionId=" + current.sessionId + "&sequence=" + current.sequence +
                "&ticket=" + signedParams["sign"] + "&channel_id=" + config->opId;
  page["width"] = "1000";
  page["height"] = "600";
  OpenPageNewWeb(Bridge(), WriteCompactJson(page));
}

std::string MobileGameChannelState::BuildGameParams() {
  // Without a config the game gets an empty parameter string.
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = PageChannelGameParams(game);
  params["dravo_sdk_token"] = game.brandSdkToken.Get();
  // Only the game with the QR op id gets the two op ids from the current session.
  if (game.gameId == kMobileGameQrOpGameId) {
    const MobileGameSession current = session();
    params["dravo_sdk_qrmobile_opid"] = current.opId;
    params["dravo_sdk_qrmobile_opgameid"] = current.opGameId;
  }
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER
