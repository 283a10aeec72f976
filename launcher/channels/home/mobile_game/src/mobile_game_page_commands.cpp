// The login page's commands: the account flows and what the launcher answers itself.
#include <json/value.h>

#include <cstdint>

#include "channels/home/mobile_game/mobile_game_channel_state.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/shared/page_login/page_commands.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/system/device_id.h"

namespace GAMELAUNCHER {
namespace {

// A page argument: the member's string, "" when the text is no object or the member no string.
std::string PageArgument(const std::string& arguments, const char* name) {
  Json::Value root;
  std::string value;
  if (ParseJsonObject(arguments, root)) CopyJsonString(root, name, value);
  return value;
}

bool StatusIsZero(const Json::Value& root) {
  // A missing or non-integer status counts as not zero.
  int32_t status = -1;
  return JsonInt32(JsonMember(root, "status"), status) && status == 0;
}

}  // namespace

// Returns true for every id this channel recognises, whether or not it answers; false leaves the
// id unhandled here.
bool MobileGameChannelState::RunPageCommand(int id, const std::string& data, PageReply reply) {
  switch (id) {
    case kPageOnLogin:
      OnLogin(data, reply);
      return true;
    case kPageOnPhoneLogin:
      OnPhoneLogin(data, reply);
      return true;
    case kPageOnGetMobileCode:
      OnGetMobileCode(data, reply);
      return true;
    case kPageOnSmallLogin:
      OnSmallLogin(reply);
      return true;
    case kPageOnVerifyToken:
      OnVerifyToken(reply);
      return true;
    case kPageOnRegister:
      OnRegister(data, reply);
      return true;
    case kPageOnCheckUserIsRealName:
      OnCheckUserIsRealName(reply);
      return true;
    case kPageOnRealNameVerification:
      OnRealNameVerification(data, reply);
      return true;
    case kPageOnQRCodeRequest:
      OnQRCodeRequest(reply);
      return true;
    case kPageOnGetResources:
      OnGetResources(reply);
      return true;
    case kPageOnSet:
      OnSet();
      return true;
    case kPageOnIntoGame:
      // The charge-URL request is queued before the game is entered; its reply arrives later on
      // the UI thread, so a pay command before then builds its URL without the charge base.
      RequestConfig();
      OnIntoGame();
      return true;
    case kPageOnLogout:
      OnLogout(reply);
      return true;
    case kPageOnScanCodeLogin:
    case kPageOnMinimize:
    case kPageOnH5RequestData:
      return true;  // the mobile game's page gets no answer to these
    default:
      return false;
  }
}

void MobileGameChannelState::OnLogin(const std::string& arguments, const PageReply& reply) {
  PageFormParams params = BaseParams(true);
  params["username"] = PageArgument(arguments, "username");
  params["password"] = PageArgument(arguments, "password");
  params["device_id"] = config->deviceId;
  params["os"] = config->os;
  params["channel"] = config->opId;
  params["captcha"] = "";
  params["captcha_key"] = "";
  // Signed with the app key; PostLogin checks anti-addiction on the worker before the page is
  // answered.
  PostLogin("/V4s/login", params, config->brandSdkAppKey, reply);
}

// Two steps: the user type is looked up first, and the code is sent from OnUserTypeReply; the page
// hears from the first call only when it fails.
void MobileGameChannelState::OnGetMobileCode(const std::string& arguments, const PageReply& reply) {
  const std::string phone = PageArgument(arguments, "phonenum");
  PageFormParams params = BaseParams(true);
  params["mobile"] = phone;
  AddDevice(params);
  PostAccount("/V4s/getUserTypeByMobile", params, config->brandSdkAppKey, reply, false,
              [this, phone](const std::string& answer, const PageReply& page) { OnUserTypeReply(phone, answer, page); });
}

void MobileGameChannelState::OnUserTypeReply(const std::string& phone, const std::string& reply, const PageReply& page) {
  Json::Value root;
  // A failed lookup goes back to the page as is, and no code is sent.
  if (!ParseJsonObject(reply, root) || !StatusIsZero(root)) {
    if (page) page(reply);
    return;
  }
  int32_t type = 0;
  // A reply without an integer data.type leaves userType_ as it was; 0 sends type "1", anything
  // else type "4".
  if (JsonInt32(JsonMember(JsonMember(root, "data"), "type"), type)) userType_ = type;
  PageFormParams params = BaseParams(true);
  params["mobile"] = phone;
  params["uuid"] = "0";
  params["type"] = userType_ != 0 ? "4" : "1";
  params["info"] = "";
  // No handler here, so the sendCode reply is forwarded to the page unchanged.
  PostAccount("/V4s/sendCode", params, config->brandSdkAppKey, page, true);
}

// The type must match the one sendCode was sent with, so it is taken again from the userType_ of
// the earlier code request.
void MobileGameChannelState::OnPhoneLogin(const std::string& arguments, const PageReply& reply) {
  const std::string phone = PageArgument(arguments, "phonenum");
  PageFormParams params = BaseParams(true);
  params["mobile"] = phone;
  params["uuid"] = "0";
  params["type"] = userType_ != 0 ? "4" : "1";
  params["code"] = PageArgument(arguments, "mobilecode");
  params["version"] = "2.0";
  PostAccount("/V4s/checkCode", params, config->brandSdkAppKey, reply, false,
              [this, phone](const std::string& answer, const PageReply& page) { OnCheckCodeReply(phone, answer, page); });
}

void MobileGameChannelState::OnCheckCodeReply(const std::string& phone, const std::string& reply, const PageReply& page) {
  Json::Value root;
  std::string codeKey;
  if (ParseJsonObject(reply, root)) CopyJsonString(JsonMember(root, "data"), "mobile_code_key", codeKey);
  // The page gets the reply unchanged unless it is status 0 with a non-empty mobile_code_key.
  if (!root.isObject() || !StatusIsZero(root) || codeKey.empty()) {
    if (page) page(reply);
    return;
  }
  PageFormParams params = BaseParams(true);
  params["mobile_code_key"] = codeKey;
  AddDevice(params);
  params["captcha_key"] = "";
  // A known user logs in by SMS: the handler records the login, and the page gets the reply after
  // it.
  if (userType_ != 0) {
    params["mobile"] = phone;
    params["captcha"] = "";
    PostAccount("/V1r/bkprqyBaVah", params, config->brandSdkAppKey, page, true,
                [this](const std::string& answer, const PageReply&) { OnLoginResult(answer, false); });
    return;
  }
  // A new user is registered with the phone as username, and OnPhoneRegisterReply answers the
  // page.
  params["username"] = phone;
  params["type"] = "10";
  params["password"] = "";
  params["captcha"] = "";
  PostAccount("/V4s/register", params, config->brandSdkAppKey, page, false,
              [this](const std::string& answer, const PageReply& next) { OnPhoneRegisterReply(answer, next); });
}

void MobileGameChannelState::OnPhoneRegisterReply(const std::string& reply, const PageReply& page) {
  Json::Value root;
  if (!ParseJsonObject(reply, root) || !StatusIsZero(root)) {
    if (page) page(reply);
    return;
  }
  Json::Value login(Json::objectValue);
  std::string username;
  std::string password;
  CopyJsonString(JsonMember(root, "data"), "username", username);
  CopyJsonString(JsonMember(root, "data"), "password", password);
  login["username"] = username;
  // The service's password is sent as its MD5 hex, the form OnLogin passes on; an empty one stays
  // empty.
  login["password"] = password.empty() ? "" : Md5Hex(password);
  OnLogin(WriteCompactJson(login), page);
}

void MobileGameChannelState::OnSmallLogin(const PageReply& reply) {
  PageCachedSession cached;
  // With several launchers open no cached session is used, so verify goes with empty session
  // values.
  if (!host().IsMultiOpen()) {
    const PageAccountCache cache = Cache();
    Json::Value record;
    // The last account's record counts only when written on this device and, for the QR game,
    // holding both op ids.
    if (cache.ReadDeviceRecord(cache.LastAccount(), config->deviceId, record) &&
        (config->gameId != kMobileGameQrOpGameId || HoldsMobileGameQrOpIds(record))) {
      cached = CachedSessionOf(record);
    }
  }
  PageFormParams params = BaseParams(true);
  params["sessionId"] = cached.sessionId;
  AddDevice(params);
  params["sequence"] = cached.sequence;
  params["captcha_key"] = "";
  // The call is signed with the cached session key, not the app key.
  PostLogin("/V4s/verify", params, cached.sessionKey, reply);
}

void MobileGameChannelState::OnVerifyToken(const PageReply& reply) {
  // The token check carries no ts.
  PageFormParams params = BaseParams(false);
  params["token"] = session().token;
  PostAccount("/v4/verifyToken", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnRegister(const std::string& arguments, const PageReply& reply) {
  PageFormParams params = BaseParams(true);
  params["username"] = PageArgument(arguments, "username");
  params["password"] = PageArgument(arguments, "password");
  params["type"] = PageArgument(arguments, "type");
  // The page's "mobilecode" goes as mobile_code_key.
  params["mobile_code_key"] = PageArgument(arguments, "mobilecode");
  AddDevice(params);
  params["captcha_key"] = "";
  params["captcha"] = "";
  PostAccount("/V4s/register", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnCheckUserIsRealName(const PageReply& reply) {
  PageFormParams params = BaseParams(true);
  params["session_id"] = session().sessionId;
  AddDevice(params);
  PostAccount("/V4s/chkAdUser", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnRealNameVerification(const std::string& arguments, const PageReply& reply) {
  PageFormParams params = BaseParams(true);
  params["real_name"] = PageArgument(arguments, "realname");
  params["id_card"] = PageArgument(arguments, "cardid");
  params["id_type"] = PageArgument(arguments, "typeid");
  params["session_id"] = session().sessionId;
  // Unlike the other calls, the device fields are sent empty here.
  params["device_id"] = "";
  params["os"] = "";
  params["channel_id"] = "";
  PostAccount("/V4s/setRealName", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnGetResources(const PageReply& reply) {
  // Three-blank indentation, as the mobile page reads it.
  if (reply) reply(WriteStyledJson(PageResources(config.get(), exeDir())));
}

void MobileGameChannelState::OnSet() {
  const std::wstring folderName = GetInstallFolderName();
  // The settings see the install folder only when it was recognised; otherwise sdkFolderName keeps
  // its value.
  if (!folderName.empty()) config->sdkFolderName = folderName;
  ShowSettings();
}

void MobileGameChannelState::RequestConfig() {
  PageFormParams params = BaseParams(true);
  params["version"] = "V4";
  // Signed with the current session key; the reply only updates chargeUrl_.
  PostAccount("/V4s/config", params, session().sessionKey, nullptr, false,
              [this](const std::string& answer, const PageReply&) { OnConfigReply(answer); });
}

void MobileGameChannelState::OnConfigReply(const std::string& reply) {
  Json::Value root;
  // Any JSON text is accepted as long as "data" is an array; otherwise chargeUrl_ is left as it
  // was.
  if (!ParseJsonText(reply, root) || !JsonMember(root, "data").isArray()) return;
  for (const Json::Value& entry : JsonMember(root, "data")) {
    // The first entry with key "gameChargeUrl" and a string value wins; later ones are not read.
    if (JsonTextOrEmpty(JsonMember(entry, "key")) != "gameChargeUrl" || !JsonMember(entry, "value").isString())
      continue;
    // Locked because chargeUrl() may be read on other threads.
    std::lock_guard<std::mutex> lock(sessionLock_);
    chargeUrl_ = JsonTextOrEmpty(JsonMember(entry, "value"));
    return;
  }
}

void MobileGameChannelState::OnLogout(const PageReply& reply) {
  // The page is answered first; the cache of the session's uuid is then cleared, while session_
  // itself keeps its values.
  if (reply) reply(PageLogoutReply());
  ClearUserCache(session().uuid);
}

}  // namespace GAMELAUNCHER
